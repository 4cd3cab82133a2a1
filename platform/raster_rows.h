// What the polygon fillers share: edges crossed row by row, the rounding of
// their crossings to pixels, and a line's pixels row by row. Private to the
// rasteriser.
#pragma once

#include <algorithm>
#include <utility>

#include "platform/raster.h"

namespace platform::raster {

// Shapes within this reach of the page do their integer arithmetic in 64
// bits; farther ones need 128.
constexpr Coord nearReach = Coord(1) << 24;

// A non-horizontal edge in page coordinates, crossing the rows
// top <= y < bottom.
struct Edge {
    Coord top, bottom;
    double xAtTop, slope;  // x per row

    double xAt(Coord y) const { return xAtTop + double(y - top) * slope; }
};

inline Point onPage(const Canvas& canvas, Point p) { return {p.x + canvas.originX, p.y + canvas.originY}; }

// The edge between two corners in page coordinates (a.y != b.y).
inline Edge edgeBetween(Point a, Point b) {
    if (a.y > b.y) std::swap(a, b);
    const double slope = a.x == b.x ? 0 : double(b.x - a.x) / double(b.y - a.y);
    return {a.y, b.y, double(a.x), slope};
}

// Pixel centres from `from` up to `to` fill. Crossings are clamped to just
// outside the clip range first, so a shifted truncation rounds them.
constexpr double roundingShift = 1 << 20;
inline Coord ceilOf(double v) { return Coord(roundingShift) - Coord(roundingShift - v); }
inline Coord floorOf(double v) { return Coord(v + roundingShift) - Coord(roundingShift); }

// Columns from..to of one row; empty when from > to.
struct Span {
    Coord from, to;
};

// The pixels between two crossings of a row, within the clip columns.
inline Span spanBetween(double a, double b, Coord clipLeft, Coord clipRight) {
    return {std::max(ceilOf(std::max(std::min(a, b), double(clipLeft - 1))), clipLeft),
            std::min(floorOf(std::min(std::max(a, b), double(clipRight + 1))), clipRight)};
}

struct Division {
    Coord quotient, remainder;
};

// n / d and n % d, for d > 0 and 0 <= n < 2^52: a double division,
// corrected where it rounded across a whole number. It is several times
// quicker than a 64-bit integer division.
inline Division divide(Coord n, Coord d) {
    Coord q = Coord(double(n) / double(d));
    Coord r = n - q * d;
    if (r < 0) {
        --q;
        r += d;
    } else if (r >= d) {
        ++q;
        r -= d;
    }
    return {q, r};
}

// floor(n / d) for d > 0 while n moves by a fixed step, kept as a quotient
// and a remainder; the step comes divided by d too, so that no step divides.
class SteppedQuotient {
public:
    SteppedQuotient(Division start, Coord divisor, Division step)
        : quotient(start.quotient), remainder(start.remainder), divisor(divisor),
          quotientStep(step.quotient), remainderStep(step.remainder) {}
    Coord value() const { return quotient; }
    void forward() {
        quotient += quotientStep;
        remainder += remainderStep;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
    void backward() {
        const Division back = stepBack({quotient, remainder}, divisor, {quotientStep, remainderStep});
        quotient = back.quotient;
        remainder = back.remainder;
    }
    // The value one step before `at`.
    static Division stepBack(Division at, Coord divisor, Division step) {
        at.quotient -= step.quotient;
        at.remainder -= step.remainder;
        if (at.remainder < 0) {
            at.remainder += divisor;
            --at.quotient;
        }
        return at;
    }

private:
    Coord quotient, remainder, divisor, quotientStep, remainderStep;
};

// The pixels drawLine draws for a line between two page points within
// nearReach, row by row down the page: the columns of each row it crosses,
// before clipping.
class LineRows {
public:
    LineRows(Point a, Point b);
    Coord top() const { return firstRow; }
    Coord bottom() const { return lastRow; }
    // The row run() gives.
    Coord row() const { return currentRow; }
    // Moves to row y (top <= y <= bottom); next() moves down one row.
    void start(Coord y);
    Span run() const {
        switch (shape) {
        case Shape::level:
            return {origin.x, origin.x + du};
        case Shape::flat:
            return {origin.x + std::max<Coord>(begin.value() + 1, 0), origin.x + std::min(end.value(), du)};
        case Shape::steep:
            break;
        }
        const Coord x = descending ? origin.x + end.value() : origin.x - end.value();
        return {x, x};
    }
    void next() {
        ++currentRow;
        if (shape == Shape::flat && !descending) {
            begin.backward();
            end.backward();
        } else {
            begin.forward();
            end.forward();
        }
    }

private:
    enum class Shape { level, flat, steep } shape;
    Coord firstRow, lastRow, currentRow;
    Point origin;             // flat and level: the left end; steep: the top end
    Coord du = 0, dv = 0;     // major and minor extents
    bool descending = false;  // flat: the right end is lower; steep: x grows downwards
    Division step{0, 0};      // of end's numerator from row to row, divided
    // flat: the last steps of this row (end) and of the row before it in
    // drawing order (begin); steep: the column offset (end).
    SteppedQuotient end{{0, 0}, 1, {0, 0}}, begin{{0, 0}, 1, {0, 0}};
};

inline LineRows::LineRows(Point a, Point b)
    : firstRow(std::min(a.y, b.y)), lastRow(std::max(a.y, b.y)), currentRow(firstRow) {
    const Coord dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const Coord dy = lastRow - firstRow;
    if (dy == 0) {
        shape = Shape::level;
        origin = a.x < b.x ? a : b;
        du = dx;
        return;
    }
    // As drawLine: x-major lines drawn from the left end, y-major ones from the top.
    const bool flat = dx >= dy;
    shape = flat ? Shape::flat : Shape::steep;
    if (flat ? a.x > b.x : a.y > b.y) std::swap(a, b);
    origin = a;
    du = flat ? dx : dy;
    dv = flat ? dy : dx;
    descending = flat ? b.y > a.y : b.x > a.x;
    step = flat ? divide(2 * du, 2 * dv) : Division{0, 2 * dv};  // steep: dv < du
}

// Flat: row k from the left end holds steps begin + 1 .. end, the last
// steps of rows k - 1 and k. Steep: row t from the top holds the column
// floor((2 t dv + du) / (2 du)) from the top end.
inline void LineRows::start(Coord y) {
    currentRow = y;
    if (shape == Shape::flat) {
        const Coord k = descending ? y - origin.y : origin.y - y;
        // Both from the same division, not begin as a copy of end stepped
        // back: the copy read back stores just made, too soon to be forwarded.
        const Division last = divide((2 * k + 1) * du - 1, 2 * dv);
        end = {last, 2 * dv, step};
        begin = {SteppedQuotient::stepBack(last, 2 * dv, step), 2 * dv, step};
    } else if (shape == Shape::steep) {
        end = {divide(2 * (y - origin.y) * dv + du, 2 * du), 2 * du, step};
    }
}

// fillOutlinedPolygon for the view's walls seen along: four corners with two
// vertical sides, filled solid in the outline's colour. False, drawing
// nothing, for any other polygon.
bool fillOutlinedFace(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                      FilledShape& drawn);

}  // namespace platform::raster
