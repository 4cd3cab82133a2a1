// What the polygon fillers share: edges crossed row by row, the rounding of
// their crossings to pixels, and a line's pixels row by row. Private to the
// rasteriser.
#pragma once

#include <algorithm>
#include <utility>

#include "platform/raster/raster.h"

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
    SteppedQuotient(Division start, Coord divideBy, Division step)
        : quotient(start.quotient), remainder(start.remainder), divisor(divideBy),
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

private:
    Coord quotient, remainder, divisor, quotientStep, remainderStep;
};

// The value one step before `at`.
inline Division stepBack(Division at, Coord divisor, Division step) {
    at.quotient -= step.quotient;
    at.remainder -= step.remainder;
    if (at.remainder < 0) {
        at.remainder += divisor;
        --at.quotient;
    }
    return at;
}

// A step taken back as a step forward: the same change, with the remainder
// kept in 0..divisor - 1.
inline Division negated(Division step, Coord divisor) {
    return step.remainder == 0 ? Division{-step.quotient, 0}
                               : Division{-step.quotient - 1, divisor - step.remainder};
}

// The columns a line writes in one row after another down the page, as
// plain values: a loop that keeps a copy in a local can hold it all in
// registers while it stores bytes. Flat lines: a row holds the steps after
// one bound up to the other, `moving` being the bound that changes next;
// steep lines: the one column `moving` from the top end, signed.
struct LineWalk {
    bool flat;
    Coord originX, du, columnSign;
    SteppedQuotient moving;
    Coord previous;

    Span run() const {
        if (!flat) {
            const Coord x = originX + columnSign * moving.value();
            return {x, x};
        }
        const Coord before = std::min(moving.value(), previous), last = std::max(moving.value(), previous);
        return {originX + std::max<Coord>(before + 1, 0), originX + std::min(last, du)};
    }
    void next() {
        previous = moving.value();
        moving.forward();
    }
};

// The pixels drawLine draws for a line between two page points within
// nearReach, row by row down the page: the columns of each row it crosses,
// before clipping.
class LineRows {
public:
    LineRows(Point a, Point b);
    Coord top() const { return firstRow; }
    Coord bottom() const { return lastRow; }
    // The columns of row y (top <= y <= bottom).
    Span runAt(Coord y) const {
        if (level) return {origin.x, origin.x + du};
        return walkFrom(y).run();
    }
    // Row y and the rows below it (top <= y < bottom: not a level line's).
    LineWalk walkFrom(Coord y) const;

private:
    Coord firstRow, lastRow;
    bool level = false, flat = false;
    Point origin;             // flat and level: the left end; steep: the top end
    Coord du = 0, dv = 0;     // major and minor extents
    bool descending = false;  // flat: the right end is lower; steep: x grows downwards
    Division rowStep{0, 0};   // flat: from a row's last step to the next row's, divided
};

inline LineRows::LineRows(Point a, Point b) : firstRow(std::min(a.y, b.y)), lastRow(std::max(a.y, b.y)) {
    const Coord dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const Coord dy = lastRow - firstRow;
    if (dy == 0) {
        level = true;
        origin = a.x < b.x ? a : b;
        du = dx;
        return;
    }
    // As drawLine: x-major lines drawn from the left end, y-major ones from the top.
    flat = dx >= dy;
    if (flat ? a.x > b.x : a.y > b.y) std::swap(a, b);
    origin = a;
    du = flat ? dx : dy;
    dv = flat ? dy : dx;
    descending = flat ? b.y > a.y : b.x > a.x;
    if (flat) rowStep = divide(2 * du, 2 * dv);
}

// Flat: row k from the left end holds the steps after the last of row k - 1
// up to the last of row k, floor(((2k + 1) du - 1) / (2 dv)). Steep: row t
// from the top holds the column floor((2 t dv + du) / (2 du)) from the top end.
inline LineWalk LineRows::walkFrom(Coord y) const {
    if (!flat) {
        const Division column = divide(2 * (y - origin.y) * dv + du, 2 * du);
        return {false, origin.x, du, descending ? 1 : -1, {column, 2 * du, {0, 2 * dv}}, 0};
    }
    const Coord divisor = 2 * dv;
    const Coord k = descending ? y - origin.y : origin.y - y;
    // Both bounds of row k from one division.
    const Division last = divide((2 * k + 1) * du - 1, divisor);
    const Division before = stepBack(last, divisor, rowStep);
    // Going down, a descending line's rows move away from the left end.
    const Division moving = descending ? last : before;
    const Division step = descending ? rowStep : negated(rowStep, divisor);
    return {true, origin.x, du, 1, {moving, divisor, step}, descending ? before.quotient : last.quotient};
}

// fillOutlinedPolygon for the view's walls seen along: four corners with two
// vertical sides, filled solid in the outline's colour. False, drawing
// nothing, for any other polygon.
bool fillOutlinedFace(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                      FilledShape& drawn);

}  // namespace platform::raster
