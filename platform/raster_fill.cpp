// Rows and rectangles: the spans every filled shape is made of.
#include <algorithm>

#include "platform/raster.h"

namespace platform::raster {

// Fills rectangles, solid or patterned, and draws one-pixel outlines as rows of pixels. Corners
// may come in either order: pageBox sorts them and moves them to page coordinates, then fillBox
// clips and writes. Counts cover only pixels within the clip, so an outline adds up the counts of
// its sides.
Fill patternFill(const std::uint8_t (&rows)[8], std::uint8_t colour) {
    Fill fill;
    fill.solid = false;
    fill.colour = colour;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The high bit is the leftmost cell: a row of 0xC0 colours cells 0 and 1 and stores 0
            // in the other six.
            fill.cells[y][x] = (rows[y] & (0x80 >> x)) ? colour : 0;
        }
    }
    return fill;
}

namespace {

struct Box {
    Coord left, top, right, bottom;
};

// The rectangle between two corners in page coordinates.
Box pageBox(const Canvas& canvas, Point a, Point b) {
    return {std::min(a.x, b.x) + canvas.originX, std::min(a.y, b.y) + canvas.originY,
            std::max(a.x, b.x) + canvas.originX, std::max(a.y, b.y) + canvas.originY};
}

std::int64_t fillBox(const Canvas& canvas, const Fill& fill, Box box) {
    const Coord top = std::max<Coord>(box.top, canvas.clipTop);
    const Coord bottom = std::min<Coord>(box.bottom, canvas.clipBottom);
    const Coord left = std::max<Coord>(box.left, canvas.clipLeft);
    const Coord right = std::min<Coord>(box.right, canvas.clipRight);
    // This must precede the width, whose cast would turn a negative extent into a huge one.
    if (top > bottom || left > right) return 0;
    const auto width = static_cast<std::size_t>(right - left + 1);
    if (fill.solid) {
        std::uint8_t* row = canvas.pixels + top * canvas.pitch + left;
        for (Coord y = top; y <= bottom; ++y, row += canvas.pitch) fillBytes(row, fill.colour, width);
    } else {
        for (Coord y = top; y <= bottom; ++y) fillSpan(canvas, fill, y, left, right);
    }
    return (bottom - top + 1) * static_cast<std::int64_t>(width);
}

}  // namespace

std::int64_t fillRect(const Canvas& canvas, const Fill& fill, Point a, Point b) {
    return fillBox(canvas, fill, pageBox(canvas, a, b));
}

std::int64_t outlineRect(const Canvas& canvas, std::uint8_t colour, Point a, Point b) {
    const Box box = pageBox(canvas, a, b);
    const Fill ink = solidFill(colour);
    std::int64_t written = fillBox(canvas, ink, {box.left, box.top, box.right, box.top});
    // In a box one row high, the bottom side would count the top's pixels again.
    if (box.bottom == box.top) return written;
    written += fillBox(canvas, ink, {box.left, box.bottom, box.right, box.bottom});
    // The sides leave out the corner rows already written; for rows 5 to 6 they run from 6 to 5,
    // which fillBox takes as empty.
    const Box left{box.left, box.top + 1, box.left, box.bottom - 1};
    written += fillBox(canvas, ink, left);
    if (box.right == box.left) return written;
    return written + fillBox(canvas, ink, {box.right, box.top + 1, box.right, box.bottom - 1});
}

}  // namespace platform::raster
