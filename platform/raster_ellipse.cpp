// Ellipses row by row. Each row's outline run is found directly from the
// curve, so only the rows inside the clip rectangle are visited and a
// huge ellipse costs its visible part. Rows are visited in pairs mirrored
// about the centre row, each pair's run computed once.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/raster.h"

namespace platform::raster {

namespace {

// The outline pixels of one quadrant in the row j rows from the centre:
// offsets lo..hi from the centre column.
struct RowRun {
    Coord lo, hi;
};

// Half-width of the true curve at height y (0 beyond the radius).
double halfWidth(Coord rx, Coord ry, double y) {
    if (y >= double(ry)) return 0;
    const double t = y / double(ry);
    return double(rx) * std::sqrt(1 - t * t);
}

// The rows of the ellipse that the clip rectangle shows.
struct RowRange {
    Coord first, last;
};

// An ellipse in page coordinates, with the rows of it that the clip shows.
struct PlacedEllipse {
    Point centre;
    Coord rx, ry;
    RowRange rows;
};

PlacedEllipse place(const Canvas& canvas, Point centre, Coord xRadius, Coord yRadius) {
    const Coord rx = xRadius < 0 ? -xRadius : xRadius;
    const Coord ry = yRadius < 0 ? -yRadius : yRadius;
    const Point c{centre.x + canvas.originX, centre.y + canvas.originY};
    return {c, rx, ry,
            {std::max<Coord>(c.y - ry, canvas.clipTop), std::min<Coord>(c.y + ry, canvas.clipBottom)}};
}

// Parametric angle of the pixel at offset (dx, dy) from the centre,
// counter-clockwise from east in degrees, 0..360.
double pixelAngle(Coord dx, Coord dy, Coord rx, Coord ry) {
    const double a = std::atan2(-double(dy) * double(std::max<Coord>(rx, 1)),
                                double(dx) * double(std::max<Coord>(ry, 1)));
    const double degrees = a * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

bool onArc(const Arc& arc, double degrees) {
    double from = std::fmod(degrees - arc.startDegrees, 360.0);
    if (from < 0) from += 360;
    return from <= arc.sweepDegrees;
}

// Part of an arc: tests every visible pixel's angle; partial arcs are rare.
std::int64_t arcSpan(const Canvas& canvas, std::uint8_t colour, Point centre, Coord y, Coord left,
                     Coord right, Coord rx, Coord ry, const Arc& arc) {
    if (y < canvas.clipTop || y > canvas.clipBottom) return 0;
    const Coord from = std::max<Coord>(left, canvas.clipLeft);
    const Coord to = std::min<Coord>(right, canvas.clipRight);
    std::uint8_t* row = canvas.pixels + y * canvas.pitch;
    std::int64_t written = 0;
    for (Coord x = from; x <= to; ++x) {
        if (!onArc(arc, pixelAngle(x - centre.x, y - centre.y, rx, ry))) continue;
        row[x] = colour;
        ++written;
    }
    return written;
}

// The outline of a row, written by write(left, right): one run through the
// centre column cx, or two.
template <typename WriteRun>
std::int64_t outlineRow(Coord cx, RowRun run, WriteRun write) {
    if (run.lo == 0) return write(cx - run.hi, cx + run.hi);
    return write(cx - run.hi, cx - run.lo) + write(cx + run.lo, cx + run.hi);
}

// Calls visit(y, run) for every visible row, j = 0, 1, ... rows from the
// centre row in turn, each j's run shared by its two rows. Where the curve
// is flat the run covers every column whose curve point rounds into the
// row; where it is steep it is the one column nearest the curve.
// Neighbouring rows' runs touch, so the outline is connected. Half-widths
// are never negative, so truncation floors them.
//
// The runs are found a batch at a time before any is visited: the square
// roots of a batch then overlap, instead of each waiting behind the
// writes' hard-to-predict branches.
template <typename Visit>
void forEachRow(const PlacedEllipse& e, Visit visit) {
    const Coord cy = e.centre.y;
    const Coord nearest = e.rows.first > cy ? e.rows.first - cy : e.rows.last < cy ? cy - e.rows.last : 0;
    const Coord farthest = std::max(cy - e.rows.first, e.rows.last - cy);
    // The curve half a row nearer the centre (unused on the centre row).
    double above = nearest > 0 ? halfWidth(e.rx, e.ry, double(nearest) - 0.5) : 0;
    constexpr Coord batch = 32;
    RowRun runs[batch];
    for (Coord first = nearest; first <= farthest; first += batch) {
        const Coord count = std::min(batch, farthest - first + 1);
        for (Coord i = 0; i < count; ++i) {
            const Coord j = first + i;
            const double below = halfWidth(e.rx, e.ry, double(j) + 0.5);
            const Coord closest = Coord(halfWidth(e.rx, e.ry, double(j)) + 0.5);
            const Coord lo = j == e.ry ? 0 : Coord(below) + 1;
            const Coord hi = j == 0 ? e.rx : Coord(above);
            runs[i] = {std::min(lo, closest), std::max(hi, closest)};
            above = below;
        }
        for (Coord i = 0; i < count; ++i) {
            const Coord j = first + i;
            if (cy - j >= e.rows.first && cy - j <= e.rows.last) visit(cy - j, runs[i]);
            if (j > 0 && cy + j >= e.rows.first && cy + j <= e.rows.last) visit(cy + j, runs[i]);
        }
    }
}

}  // namespace

std::int64_t drawEllipse(const Canvas& canvas, std::uint8_t colour, Point centre, Coord xRadius,
                         Coord yRadius, Arc arc) {
    const PlacedEllipse e = place(canvas, centre, xRadius, yRadius);
    const Fill ink = solidFill(colour);
    const bool whole = arc.sweepDegrees >= 360;
    std::int64_t written = 0;
    forEachRow(e, [&](Coord y, RowRun run) {
        written += outlineRow(e.centre.x, run, [&](Coord left, Coord right) {
            return whole ? fillSpan(canvas, ink, y, left, right)
                         : arcSpan(canvas, colour, e.centre, y, left, right, e.rx, e.ry, arc);
        });
    });
    return written;
}

namespace {

// A row's run, between the clip columns unless the whole ellipse is.
// forEachRow visits only visible rows, so rows need no test.
template <bool clipColumns>
std::int64_t rowSpan(const Canvas& canvas, const Fill& fill, Coord y, Coord left, Coord right) {
    if constexpr (clipColumns) {
        left = std::max<Coord>(left, canvas.clipLeft);
        right = std::min<Coord>(right, canvas.clipRight);
    }
    if (left > right) return 0;
    writeRow(canvas.pixels + y * canvas.pitch, fill, y, left, right);
    return right - left + 1;
}

template <bool clipColumns>
FilledShape fillAndOutline(const Canvas& canvas, const Fill& fill, std::uint8_t colour, const PlacedEllipse& e) {
    const Fill ink = solidFill(colour);
    const Coord cx = e.centre.x;
    FilledShape written{0, 0};
    // The fill lies between a row's outline runs: the two never share a pixel.
    forEachRow(e, [&](Coord y, RowRun run) {
        if (run.lo > 0) written.filled += rowSpan<clipColumns>(canvas, fill, y, cx - run.lo + 1, cx + run.lo - 1);
        written.outlined += outlineRow(cx, run, [&](Coord left, Coord right) {
            return rowSpan<clipColumns>(canvas, ink, y, left, right);
        });
    });
    return written;
}

}  // namespace

FilledShape fillOutlinedEllipse(const Canvas& canvas, const Fill& fill, std::uint8_t colour,
                                Point centre, Coord xRadius, Coord yRadius) {
    const PlacedEllipse e = place(canvas, centre, xRadius, yRadius);
    // No run reaches farther than rx from the centre column.
    const bool inside = e.centre.x - e.rx >= canvas.clipLeft && e.centre.x + e.rx <= canvas.clipRight;
    return inside ? fillAndOutline<false>(canvas, fill, colour, e) : fillAndOutline<true>(canvas, fill, colour, e);
}

}  // namespace platform::raster
