// Ellipses row by row. Each row's outline run is found directly from the
// curve, so only the rows inside the clip rectangle are visited and a
// huge ellipse costs its visible part. Rows mirrored about the centre row
// share their run, computed once, and small ellipses keep theirs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/raster/raster.h"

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

// The runs of rows first..last rows from the centre row into out. Where
// the curve is flat a run covers every column whose curve point rounds into
// the row; where it is steep it is the one column nearest the curve.
// Neighbouring rows' runs touch, so the outline is connected. Half-widths
// are never negative, so truncation floors them.
void findRuns(Coord rx, Coord ry, Coord first, Coord last, RowRun* out) {
    // The curve half a row nearer the centre (unused on the centre row).
    double above = first > 0 ? halfWidth(rx, ry, double(first) - 0.5) : 0;
    for (Coord j = first; j <= last; ++j) {
        const double below = halfWidth(rx, ry, double(j) + 0.5);
        const Coord closest = Coord(halfWidth(rx, ry, double(j)) + 0.5);
        const Coord lo = j == ry ? 0 : Coord(below) + 1;
        const Coord hi = j == 0 ? rx : Coord(above);
        out[j - first] = {std::min(lo, closest), std::max(hi, closest)};
        above = below;
    }
}

// Every row's run of the last few ellipse sizes drawn: wheels come back
// every frame with the same radii, and then cost only their writes. One
// cache per thread, as the rasteriser is otherwise free of state.
constexpr Coord cachedRadius = 31;
struct SizeRuns {
    Coord rx = -1, ry = -1;
    RowRun runs[2 * cachedRadius + 1];  // the top row's first, the centre row's at ry
};
constexpr int cachedSizes = 8;
struct RunCache {
    SizeRuns sizes[cachedSizes];
    int next = 0;  // the entry to replace, oldest first
};
thread_local RunCache runCache;

// The runs of the rows -ry..ry from the centre row, indexed by that
// offset, or none when ry is too tall to keep. Valid until the next call.
const RowRun* cachedRuns(Coord rx, Coord ry) {
    if (ry > cachedRadius) return nullptr;
    for (const SizeRuns& s : runCache.sizes)
        if (s.rx == rx && s.ry == ry) return s.runs + ry;
    SizeRuns& s = runCache.sizes[runCache.next];
    runCache.next = (runCache.next + 1) % cachedSizes;
    s.rx = rx;
    s.ry = ry;
    RowRun* const centre = s.runs + ry;
    findRuns(rx, ry, 0, ry, centre);
    for (Coord j = 1; j <= ry; ++j) centre[-j] = centre[j];
    return centre;
}

// Calls visit(y, run) for every visible row, j = 0, 1, ... rows from the
// centre row in turn, each j's run shared by its two rows. `cached` is
// cachedRuns's answer for the ellipse.
//
// Uncached runs are found a batch at a time before any is visited: the
// square roots of a batch then overlap, instead of each waiting behind the
// writes' hard-to-predict branches. Cached runs are one batch. Either way
// the rows are visited by one loop, so that visit is inlined once.
template <typename Visit>
void forEachRow(const PlacedEllipse& e, const RowRun* cached, Visit visit) {
    const Coord cy = e.centre.y;
    const Coord nearest = e.rows.first > cy ? e.rows.first - cy : e.rows.last < cy ? cy - e.rows.last : 0;
    const Coord farthest = std::max(cy - e.rows.first, e.rows.last - cy);
    constexpr Coord batch = 32;
    RowRun found[batch];
    Coord count = 0;
    for (Coord first = nearest; first <= farthest; first += count) {
        const RowRun* runs = found;
        if (cached) {
            count = farthest - first + 1;
            runs = cached + first;
        } else {
            count = std::min(batch, farthest - first + 1);
            findRuns(e.rx, e.ry, first, first + count - 1, found);
        }
        for (Coord i = 0; i < count; ++i) {
            const Coord j = first + i;
            if (cy - j >= e.rows.first && cy - j <= e.rows.last) visit(cy - j, runs[i]);
            if (j > 0 && cy + j >= e.rows.first && cy + j <= e.rows.last) visit(cy + j, runs[i]);
        }
    }
}

// The common case, a wheel drawn again wholly between the clip columns:
// calls write(row, y, run) for every visible row from the top, `row`
// pointing at page row y's start, with no tests but the loop's.
template <typename Write>
void forEachRowDown(const Canvas& canvas, const PlacedEllipse& e, const RowRun* cached, Write write) {
    if (e.rows.first > e.rows.last) return;
    const std::ptrdiff_t pitch = canvas.pitch;  // a local: the byte stores could alias it
    std::uint8_t* row = canvas.pixels + e.rows.first * pitch;
    for (Coord y = e.rows.first; y <= e.rows.last; ++y, row += pitch) write(row, y, cached[y - e.centre.y]);
}

// Whether no run of the ellipse reaches past a clip column: none reaches
// farther than rx from the centre column.
bool betweenClipColumns(const Canvas& canvas, const PlacedEllipse& e) {
    return e.centre.x - e.rx >= canvas.clipLeft && e.centre.x + e.rx <= canvas.clipRight;
}

// Writes page columns left..right of a row (`row` points at its start) and
// counts them; nothing when left > right.
std::int64_t writeSpan(std::uint8_t* row, const Fill& fill, Coord y, Coord left, Coord right) {
    if (left > right) return 0;
    writeRow(row, fill, y, left, right);
    return right - left + 1;
}

}  // namespace

std::int64_t drawEllipse(const Canvas& canvas, std::uint8_t colour, Point centre, Coord xRadius,
                         Coord yRadius, Arc arc) {
    const PlacedEllipse e = place(canvas, centre, xRadius, yRadius);
    const Fill ink = solidFill(colour);
    const Coord cx = e.centre.x;
    const RowRun* const cached = cachedRuns(e.rx, e.ry);
    std::int64_t written = 0;
    if (arc.sweepDegrees < 360) {
        forEachRow(e, cached, [&](Coord y, RowRun run) {
            written += outlineRow(cx, run, [&](Coord left, Coord right) {
                return arcSpan(canvas, colour, e.centre, y, left, right, e.rx, e.ry, arc);
            });
        });
    } else if (cached && betweenClipColumns(canvas, e)) {
        forEachRowDown(canvas, e, cached, [&](std::uint8_t* row, Coord y, RowRun run) {
            written += outlineRow(cx, run, [&](Coord left, Coord right) {
                return writeSpan(row, ink, y, left, right);
            });
        });
    } else {
        forEachRow(e, cached, [&](Coord y, RowRun run) {
            written += outlineRow(cx, run, [&](Coord left, Coord right) {
                return fillSpan(canvas, ink, y, left, right);
            });
        });
    }
    return written;
}

namespace {

// A row written as its whole width in the outline colour, then the fill
// between its outline runs: two writes instead of three. span(fill, left,
// right) writes and counts columns left..right, none when left > right (the
// fill of a row whose outline is one run).
template <typename WriteSpan>
void fillOutlinedRow(FilledShape& written, Coord cx, RowRun run, const Fill& ink, const Fill& fill,
                     WriteSpan span) {
    const std::int64_t across = span(ink, cx - run.hi, cx + run.hi);
    const std::int64_t inside = span(fill, cx - run.lo + 1, cx + run.lo - 1);
    written.filled += inside;
    written.outlined += across - inside;
}

// The same for a row wholly between the clip columns (`row` points at its
// start). Where the curve is steep each outline run is a pixel or two: the
// fill goes across the whole row and those pixels over it, one write and
// four stores. A run's length counts the centre column when the two runs
// meet there (lo is 0).
void fillOutlinedRowInside(FilledShape& written, std::uint8_t* row, Coord y, Coord cx, RowRun run,
                           const Fill& ink, const Fill& fill) {
    const Coord left = cx - run.hi, right = cx + run.hi;
    const Coord outlineRun = run.hi - run.lo + 1;
    if (outlineRun <= 2) {
        writeRow(row, fill, y, left, right);
        row[left] = row[left + outlineRun - 1] = row[right - outlineRun + 1] = row[right] = ink.colour;
    } else {
        writeRow(row, ink, y, left, right);
        if (run.lo > 0) writeRow(row, fill, y, cx - run.lo + 1, cx + run.lo - 1);
    }
    const Coord inside = std::max<Coord>(2 * run.lo - 1, 0);
    written.filled += inside;
    written.outlined += right - left + 1 - inside;
}

}  // namespace

FilledShape fillOutlinedEllipse(const Canvas& canvas, const Fill& fill, std::uint8_t colour,
                                Point centre, Coord xRadius, Coord yRadius) {
    const PlacedEllipse e = place(canvas, centre, xRadius, yRadius);
    const Fill ink = solidFill(colour);
    const Coord cx = e.centre.x;
    const RowRun* const cached = cachedRuns(e.rx, e.ry);
    FilledShape written{0, 0};
    if (cached && betweenClipColumns(canvas, e)) {
        forEachRowDown(canvas, e, cached, [&](std::uint8_t* row, Coord y, RowRun run) {
            fillOutlinedRowInside(written, row, y, cx, run, ink, fill);
        });
    } else {
        forEachRow(e, cached, [&](Coord y, RowRun run) {
            fillOutlinedRow(written, cx, run, ink, fill, [&](const Fill& f, Coord left, Coord right) {
                return fillSpan(canvas, f, y, left, right);
            });
        });
    }
    return written;
}

}  // namespace platform::raster
