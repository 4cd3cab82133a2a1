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

// A fill: one colour, solid or where an 8x8 bitmap repeated across the page
// (aligned to page coordinates, bit 7 leftmost) has a bit set, black
// elsewhere. Small, as fills change with nearly every face drawn.
struct Fill {
    std::uint8_t colour = 0;
    const std::uint8_t* rows = nullptr;  // the bitmap's 8 rows; none when solid

    bool solid() const { return rows == nullptr; }
};

inline Fill solidFill(std::uint8_t colour) { return {colour, nullptr}; }
// `rows` must outlive the fill.
inline Fill patternFill(const std::uint8_t (&rows)[8], std::uint8_t colour) { return {colour, rows}; }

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
// The pixels a filled, outlined shape wrote: its interior and its outline.
struct FilledShape {
    std::int64_t filled;
    std::int64_t outlined;
};
// A polygon's interior (even-odd rule, pixel centres inside) in the fill,
// then its closed outline in `colour`.
FilledShape fillOutlinedPolygon(const Canvas& canvas, const Fill& fill, std::uint8_t colour,
                                const Point* points, int count);

// An ellipse arc, counter-clockwise from startDegrees through sweepDegrees
// (360 or more: whole). Radii in pixels; negative radii count as positive.
struct Arc {
    double startDegrees = 0;
    double sweepDegrees = 360;
};
std::int64_t drawEllipse(const Canvas& canvas, std::uint8_t colour, Point centre, Coord xRadius,
                         Coord yRadius, Arc arc);
// The pixels inside the whole ellipse outline drawEllipse draws, in the
// fill, and that outline in `colour`.
FilledShape fillOutlinedEllipse(const Canvas& canvas, const Fill& fill, std::uint8_t colour,
                                Point centre, Coord xRadius, Coord yRadius);

// Sixteen bytes as a vector value: an array would be reloaded from memory
// after every store.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// A colour made ready, once, for stores of 1, 4 and 16 bytes: a loop that
// builds them from a byte it has spilled reloads it wider than it was
// stored, which stalls.
struct Ink {
    std::uint8_t byte;
    std::uint32_t word;
    Bytes16 vector;
};
inline Ink inkOf(std::uint8_t colour) {
    // Broadcast from the 32-bit word: a byte is broadcast through memory.
    using Words4 = std::uint32_t __attribute__((vector_size(16)));
    const std::uint32_t word = 0x01010101u * colour;
    const Words4 words = Words4{} + word;
    Bytes16 vector;
    std::memcpy(&vector, &words, sizeof vector);
    return {colour, word, vector};
}

// memset for the short runs faces are made of, without the call and with
// few branches, since run lengths follow no pattern a branch predictor
// could learn: up to 64 bytes are four overlapping stores of 16 or of 4
// bytes (some of them the same store twice), or three single bytes.
inline void fillBytes(std::uint8_t* p, const Ink& ink, std::size_t n) {
    if (n >= 16) {
        if (n > 64) {
            std::memset(p, ink.byte, n);
            return;
        }
        const std::size_t inner = n > 32 ? 16 : 0;
        std::memcpy(p, &ink.vector, 16);
        std::memcpy(p + inner, &ink.vector, 16);
        std::memcpy(p + n - 16 - inner, &ink.vector, 16);
        std::memcpy(p + n - 16, &ink.vector, 16);
    } else if (n >= 4) {
        const std::size_t inner = n >= 8 ? 4 : 0;
        std::memcpy(p, &ink.word, 4);
        std::memcpy(p + inner, &ink.word, 4);
        std::memcpy(p + n - 4 - inner, &ink.word, 4);
        std::memcpy(p + n - 4, &ink.word, 4);
    } else if (n > 0) {
        p[0] = ink.byte;
        p[n / 2] = ink.byte;
        p[n - 1] = ink.byte;
    }
}

inline void fillBytes(std::uint8_t* p, std::uint8_t value, std::size_t n) { fillBytes(p, inkOf(value), n); }

// `rows` runs of n bytes, `pitch` apart, as fillBytes writes one, with the
// choice of stores made once for all of them.
inline void fillRows(std::uint8_t* p, std::ptrdiff_t pitch, std::int64_t rows, std::uint8_t value, std::size_t n) {
    if (n > 64) {
        for (std::int64_t r = 0; r < rows; ++r, p += pitch) std::memset(p, value, n);
        return;
    }
    const auto storeRows = [&](auto word) {
        constexpr std::size_t width = sizeof word;
        const std::size_t last = n - width;
        if (n <= 2 * width) {  // two stores cover it: no need for the four
            for (std::int64_t r = 0; r < rows; ++r, p += pitch) {
                std::memcpy(p, &word, width);
                std::memcpy(p + last, &word, width);
            }
            return;
        }
        const std::size_t third = n - 2 * width;
        for (std::int64_t r = 0; r < rows; ++r, p += pitch) {
            std::memcpy(p, &word, width);
            std::memcpy(p + width, &word, width);
            std::memcpy(p + third, &word, width);
            std::memcpy(p + last, &word, width);
        }
    };
    const Ink ink = inkOf(value);
    if (n >= 16) {
        storeRows(ink.vector);
    } else if (n >= 4) {
        storeRows(ink.word);
    } else if (n > 0) {
        storeRows(ink.byte);
    }
}

// Writes a fill over the pixels from..to of page row y (`row` points at
// the row's start); no clipping.
inline void writeRow(std::uint8_t* row, const Fill& fill, Coord y, Coord from, Coord to) {
    if (fill.solid()) {
        fillBytes(row + from, fill.colour, static_cast<std::size_t>(to - from + 1));
        return;
    }
    const unsigned bits = fill.rows[y & 7];
    for (Coord x = from; x <= to; ++x) row[x] = bits & (0x80u >> (x & 7)) ? fill.colour : 0;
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

// One column of a colour from top to bottom in page coordinates, clipped.
inline std::int64_t fillColumn(const Canvas& canvas, std::uint8_t colour, Coord x, Coord top,
                               Coord bottom) {
    top = std::max<Coord>(top, canvas.clipTop);
    bottom = std::min<Coord>(bottom, canvas.clipBottom);
    if (x < canvas.clipLeft || x > canvas.clipRight || top > bottom) return 0;
    const std::ptrdiff_t pitch = canvas.pitch;  // a local: the byte stores could alias it
    std::uint8_t* p = canvas.pixels + top * pitch + x;
    for (Coord y = top; y <= bottom; ++y, p += pitch) *p = colour;
    return bottom - top + 1;
}

}  // namespace platform::raster
