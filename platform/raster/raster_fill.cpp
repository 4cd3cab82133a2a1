// Rows and rectangles: the spans every filled shape is made of.
#include <algorithm>

#include "platform/raster/raster.h"

namespace platform::raster {

namespace {

// Rectangles start as two corners in either order and become a box in page coordinates whose four
// edges are all inclusive. Filling clips that box once and writes its rows, while outlining draws
// its top and bottom rows and then the sides between them. Both return a pixel count.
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
    // Equal bounds still hold one row or column. An empty box must leave here, as a negative width
    // would wrap in the unsigned cast.
    if (top > bottom || left > right) return 0;
    const auto width = static_cast<std::size_t>(right - left + 1);
    if (fill.solid()) {
        fillRows(canvas.pixels + top * canvas.pitch + left, canvas.pitch, bottom - top + 1, fill.colour, width);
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
    std::int64_t written = fillSpan(canvas, ink, box.top, box.left, box.right);
    // A one-row box is complete; going on would count its row twice.
    if (box.bottom == box.top) return written;
    written += fillSpan(canvas, ink, box.bottom, box.left, box.right);
    // The sides leave out the corner rows already drawn: unclipped, columns 2..6 and rows 3..5
    // give 5 + 5 + 1 + 1 = 12.
    written += fillColumn(canvas, colour, box.left, box.top + 1, box.bottom - 1);
    if (box.right == box.left) return written;
    return written + fillColumn(canvas, colour, box.right, box.top + 1, box.bottom - 1);
}

}  // namespace platform::raster
