// Clipped one-pixel lines. The line is clipped as a whole: the first and
// last visible steps are solved exactly, then only visible pixels are
// stepped, so a line far longer than the page costs its visible part.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/raster/raster.h"
#include "platform/raster/raster_rows.h"

namespace platform::raster {

namespace {

// A line in major/minor axis terms: u steps by one pixel per pixel drawn,
// v follows as v0 + floor((2 t dv + du) / (2 du)) for t = u - u0. The
// endpoints are ordered so that u0 <= u1 and dv >= 0 (v mirrored if need be).
struct Run {
    Coord u0, v0, du, dv;
    Coord uMin, uMax, vMin, vMax;  // clip range, mirrored like v
};

// Smallest integer >= n / d, for d > 0.
template <typename Wide>
Wide ceilDiv(Wide n, Wide d) {
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// The visible t range of a run; empty when first > last. Divides only for
// the ends that the clip range cuts.
template <typename Wide>
std::pair<Coord, Coord> visibleSteps(const Run& r) {
    Wide first = std::max<Wide>(0, Wide(r.uMin) - r.u0);
    Wide last = std::min<Wide>(r.du, Wide(r.uMax) - r.u0);
    const Wide below = Wide(r.vMin) - r.v0;  // v(t) must reach this
    const Wide above = Wide(r.vMax) - r.v0;  // and not pass this
    if (above < 0 || (r.dv == 0 && below > 0)) return {1, 0};
    const Wide twoDv = Wide(2) * r.dv;
    if (below > 0) first = std::max(first, ceilDiv<Wide>(Wide(r.du) * (2 * below - 1), twoDv));
    if (r.dv > above) last = std::min(last, ceilDiv<Wide>(Wide(r.du) * (2 * above + 1), twoDv) - 1);
    if (first > last) return {1, 0};
    return {static_cast<Coord>(first), static_cast<Coord>(last)};
}

// Lines at least this many times wider than high are written a row's run
// at a time rather than a pixel at a time.
constexpr Coord flatRatio = 4;

// Steps first..last of a flat run from p (step first's pixel), whose v
// axis is the page's rows. Row k = v - v0 holds the steps up to
// floor(((2k + 1) du - 1) / (2 dv)).
template <typename Wide>
void drawRows(std::uint8_t* p, std::uint8_t colour, const Run& r, Coord v, Coord first, Coord last,
              std::ptrdiff_t rowStep) {
    const Wide end = Wide(2 * (v - r.v0) + 1) * r.du - 1;  // never negative
    const Coord twoDv = 2 * r.dv;
    // The quotient is a step of this line, so it fits.
    const Division rowOfFirst = sizeof(Wide) > sizeof(Coord)
                               ? Division{static_cast<Coord>(end / twoDv), static_cast<Coord>(end % twoDv)}
                               : divide(static_cast<Coord>(end), twoDv);
    SteppedQuotient rowEnd(rowOfFirst, twoDv, divide(2 * r.du, twoDv));
    for (Coord t = first; t <= last; rowEnd.forward()) {
        const Coord length = std::min(rowEnd.value(), last) - t + 1;
        fillBytes(p, colour, static_cast<std::size_t>(length));
        p += length + rowStep;
        t += length;
    }
}

// Draws a run whose u axis advances the pointer by uStep and whose v axis by
// vStep (negated when v was mirrored).
template <typename Wide>
std::int64_t drawRun(std::uint8_t* origin, std::uint8_t colour, const Run& r, bool mirrored,
                     std::ptrdiff_t uStep, std::ptrdiff_t vStep) {
    const auto [first, last] = visibleSteps<Wide>(r);
    if (first > last) return 0;
    const Coord twoDu = 2 * r.du;
    Coord v = r.v0;
    Coord error = r.du;
    if (first > 0) {
        const Wide num = Wide(2) * first * r.dv + r.du;
        v += static_cast<Coord>(num / twoDu);
        error = static_cast<Coord>(num % twoDu);
    }
    std::uint8_t* p = origin + (r.u0 + first) * uStep + (mirrored ? -v : v) * vStep;
    const std::ptrdiff_t minorStep = mirrored ? -vStep : vStep;
    const Coord twoDv = 2 * r.dv;
    const Coord count = last - first + 1;
    if (uStep == 1 && r.dv > 0 && r.du >= flatRatio * r.dv) {
        drawRows<Wide>(p, colour, r, v, first, last, minorStep);
        return count;
    }
    // Branch-free steps: a slanted line's steps follow no pattern a branch
    // predictor could learn.
    for (Coord remaining = count; remaining > 0; --remaining) {
        *p = colour;
        error += twoDv;
        const bool minor = error >= twoDu;
        error -= minor ? twoDu : 0;
        p += uStep + (minor ? minorStep : 0);
    }
    return count;
}

std::int64_t drawMajor(std::uint8_t* origin, std::uint8_t colour, Point a, Point b, Coord uMin,
                       Coord uMax, Coord vMin, Coord vMax, std::ptrdiff_t uStep,
                       std::ptrdiff_t vStep) {
    if (a.x > b.x) std::swap(a, b);
    const bool mirrored = b.y < a.y;
    Run r{a.x, a.y, b.x - a.x, b.y - a.y, uMin, uMax, vMin, vMax};
    if (mirrored) r = {a.x, -a.y, b.x - a.x, a.y - b.y, uMin, uMax, -vMax, -vMin};
    if (r.du == 0) {
        origin[a.x * uStep + a.y * vStep] = colour;  // inside: the caller rejected the rest
        return 1;
    }
    // Tested one by one: the compiler loops over a list given to std::max.
    const bool near =
        -a.x < nearReach && b.x < nearReach && std::abs(a.y) < nearReach && std::abs(b.y) < nearReach;
    return near ? drawRun<Coord>(origin, colour, r, mirrored, uStep, vStep)
                : drawRun<__int128>(origin, colour, r, mirrored, uStep, vStep);
}

}  // namespace

std::int64_t drawLine(const Canvas& canvas, std::uint8_t colour, Point a, Point b) {
    a = onPage(canvas, a);
    b = onPage(canvas, b);
    if (a.y > b.y) std::swap(a, b);  // the top end first, which the pixels do not depend on
    const Coord left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    if (right < canvas.clipLeft || left > canvas.clipRight || b.y < canvas.clipTop ||
        a.y > canvas.clipBottom) {
        return 0;
    }
    if (a.y == b.y) return fillSpan(canvas, solidFill(colour), a.y, left, right);
    if (a.x == b.x) return fillColumn(canvas, colour, a.x, a.y, b.y);
    if (right - left >= b.y - a.y) {
        return drawMajor(canvas.pixels, colour, a, b, canvas.clipLeft, canvas.clipRight,
                         canvas.clipTop, canvas.clipBottom, 1, canvas.pitch);
    }
    return drawMajor(canvas.pixels, colour, {a.y, a.x}, {b.y, b.x}, canvas.clipTop,
                     canvas.clipBottom, canvas.clipLeft, canvas.clipRight, canvas.pitch, 1);
}

std::int64_t drawPolyline(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                          bool closed) {
    if (count < 1) return 0;
    Coord left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    if (right + canvas.originX < canvas.clipLeft || left + canvas.originX > canvas.clipRight ||
        bottom + canvas.originY < canvas.clipTop || top + canvas.originY > canvas.clipBottom) {
        return 0;
    }
    std::int64_t written = 0;
    for (int i = 0; i + 1 < count; ++i) written += drawLine(canvas, colour, points[i], points[i + 1]);
    if (closed) written += drawLine(canvas, colour, points[count - 1], points[0]);
    return written;
}

}  // namespace platform::raster
