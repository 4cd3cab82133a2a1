// Ellipses row by row. Each row's outline run is found directly from the
// curve, so only the rows inside the clip rectangle are visited and a
// huge ellipse costs its visible part.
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

// Where the curve is flat the run covers every column whose curve point
// rounds into this row; where it is steep the run is the one column nearest
// the curve. Neighbouring rows' runs touch, so the outline is connected.
RowRun rowRun(Coord rx, Coord ry, Coord j) {
    const Coord nearest = Coord(std::floor(halfWidth(rx, ry, double(j)) + 0.5));
    const Coord lo = j == ry ? 0 : Coord(std::floor(halfWidth(rx, ry, double(j) + 0.5))) + 1;
    const Coord hi = j == 0 ? rx : Coord(std::floor(halfWidth(rx, ry, double(j) - 0.5)));
    return {std::min(lo, nearest), std::max(hi, nearest)};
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

std::int64_t outlineSpan(const Canvas& canvas, std::uint8_t colour, Point centre, Coord y,
                         Coord left, Coord right, Coord rx, Coord ry, const Arc& arc) {
    if (arc.sweepDegrees >= 360) return fillSpan(canvas, solidFill(colour), y, left, right);
    return arcSpan(canvas, colour, centre, y, left, right, rx, ry, arc);
}

}  // namespace

std::int64_t drawEllipse(const Canvas& canvas, std::uint8_t colour, Point centre, Coord xRadius,
                         Coord yRadius, Arc arc) {
    const auto [c, rx, ry, rows] = place(canvas, centre, xRadius, yRadius);
    centre = c;
    std::int64_t written = 0;
    for (Coord y = rows.first; y <= rows.last; ++y) {
        const RowRun run = rowRun(rx, ry, y > centre.y ? y - centre.y : centre.y - y);
        if (run.lo == 0) {
            written += outlineSpan(canvas, colour, centre, y, centre.x - run.hi, centre.x + run.hi,
                                   rx, ry, arc);
            continue;
        }
        written += outlineSpan(canvas, colour, centre, y, centre.x - run.hi, centre.x - run.lo, rx,
                               ry, arc);
        written += outlineSpan(canvas, colour, centre, y, centre.x + run.lo, centre.x + run.hi, rx,
                               ry, arc);
    }
    return written;
}

std::int64_t fillEllipse(const Canvas& canvas, const Fill& fill, Point centre, Coord xRadius,
                         Coord yRadius) {
    const auto [c, rx, ry, rows] = place(canvas, centre, xRadius, yRadius);
    centre = c;
    std::int64_t written = 0;
    for (Coord y = rows.first; y <= rows.last; ++y) {
        const RowRun run = rowRun(rx, ry, y > centre.y ? y - centre.y : centre.y - y);
        if (run.lo > 0) written += fillSpan(canvas, fill, y, centre.x - run.lo + 1, centre.x + run.lo - 1);
    }
    return written;
}

}  // namespace platform::raster
