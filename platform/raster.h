// Rasterising into one page: spans, clipped lines, polygons and ellipses.
// Each shape is clipped once, against the canvas's clip rectangle, before
// any pixel is touched; the inner loops write pixels without tests. Every
// function returns the number of pixels it wrote, for the drawing-time model.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::raster {

// Coordinates are widened so that viewport offsets and far-away points
// never overflow.
using Coord = std::int64_t;

// No default values: polygon corners are copied into uninitialised buffers.
struct Point {
    Coord x;
    Coord y;
};

// A page seen through a viewport: shapes give coordinates relative to the
// origin; pixels outside the inclusive clip rectangle (page coordinates,
// never empty, always inside the page) are not written.
struct Canvas {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int originX = 0;
    int originY = 0;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
};

// A fill: an 8x8 cell of palette indices repeated across the page, aligned
// to page coordinates; solid fills are a single colour and have no cells.
struct Fill {
    bool solid = true;
    std::uint8_t colour = 0;
    std::uint8_t cells[8][8];
};

inline Fill solidFill(std::uint8_t colour) {
    Fill fill;
    fill.colour = colour;
    return fill;
}
// Fill colour where the 8x8 bitmap `rows` has a bit set (bit 7 leftmost),
// black elsewhere.
Fill patternFill(const std::uint8_t (&rows)[8], std::uint8_t colour);

// The rectangle between two corners, edges included.
std::int64_t fillRect(const Canvas& canvas, const Fill& fill, Point a, Point b);
// A one-pixel outline of the rectangle between two corners.
std::int64_t outlineRect(const Canvas& canvas, std::uint8_t colour, Point a, Point b);
// A one-pixel line, both ends included. Its pixels do not depend on which
// end comes first.
std::int64_t drawLine(const Canvas& canvas, std::uint8_t colour, Point a, Point b);
// Lines from each point to the next; closed adds the last to the first.
std::int64_t drawPolyline(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                          bool closed);
// The interior of a polygon (even-odd rule, pixel centres inside); its
// outline is the caller's.
std::int64_t fillPolygon(const Canvas& canvas, const Fill& fill, const Point* points, int count);

// An ellipse arc, counter-clockwise from startDegrees through sweepDegrees
// (360 or more: whole). Radii in pixels; negative radii count as positive.
struct Arc {
    double startDegrees = 0;
    double sweepDegrees = 360;
};
std::int64_t drawEllipse(const Canvas& canvas, std::uint8_t colour, Point centre, Coord xRadius,
                         Coord yRadius, Arc arc);
// The pixels inside the whole ellipse outline drawEllipse draws.
std::int64_t fillEllipse(const Canvas& canvas, const Fill& fill, Point centre, Coord xRadius,
                         Coord yRadius);

// memset for the short runs faces are made of, without the call: runs
// under 16 bytes become two overlapping stores.
inline void fillBytes(std::uint8_t* p, std::uint8_t value, std::size_t n) {
    if (n >= 16) {
        std::memset(p, value, n);
    } else if (n >= 8) {
        const std::uint64_t v = 0x0101010101010101ull * value;
        std::memcpy(p, &v, 8);
        std::memcpy(p + n - 8, &v, 8);
    } else if (n >= 4) {
        const std::uint32_t v = 0x01010101u * value;
        std::memcpy(p, &v, 4);
        std::memcpy(p + n - 4, &v, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) p[i] = value;
    }
}

// Writes a fill over the pixels from..to of page row y (`row` points at
// the row's start); no clipping.
inline void writeRow(std::uint8_t* row, const Fill& fill, Coord y, Coord from, Coord to) {
    if (fill.solid) {
        fillBytes(row + from, fill.colour, static_cast<std::size_t>(to - from + 1));
        return;
    }
    const std::uint8_t* cells = fill.cells[y & 7];
    for (Coord x = from; x <= to; ++x) row[x] = cells[x & 7];
}

// One row of a fill from left to right in page coordinates, clipped.
inline std::int64_t fillSpan(const Canvas& canvas, const Fill& fill, Coord y, Coord left,
                             Coord right) {
    if (y < canvas.clipTop || y > canvas.clipBottom) return 0;
    const Coord from = std::max<Coord>(left, canvas.clipLeft);
    const Coord to = std::min<Coord>(right, canvas.clipRight);
    if (from > to) return 0;
    writeRow(canvas.pixels + y * canvas.pitch, fill, y, from, to);
    return to - from + 1;
}

}  // namespace platform::raster
