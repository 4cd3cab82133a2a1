// The view's walls seen along: quadrilaterals with two vertical sides whose
// rows overlap, filled solid in their outline's colour. Such a face is a
// slanted stretch under its upper side, rows of one span between the
// vertical sides, and a slanted stretch over its lower side; each row's
// fill and outline are written together, without the general polygon's
// edge walking and line set-ups.
//
// Pixels and counts are the general path's: the crossings are stepped
// stretch by stretch as fillMonotone steps them, the slanted sides' pixels
// are drawLine's, the vertical sides lie on the fill but for their lowest
// pixels, which end the lower side, and in the rows between the slanted
// sides those sides' pixels lie on the fill's one span.
#include <algorithm>

#include "platform/raster_rows.h"

namespace platform::raster {

namespace {

// A vertical side in page coordinates.
struct Side {
    Coord x, top, bottom;
};

Side sideBetween(Point a, Point b) { return {a.x, std::min(a.y, b.y), std::max(a.y, b.y)}; }

Span clippedTo(Span s, Coord left, Coord right) { return {std::max(s.from, left), std::min(s.to, right)}; }

Coord lengthOf(Span s) { return s.from <= s.to ? s.to - s.from + 1 : 0; }

// Writes the union of two spans of a row (as one where they meet).
inline void writeBoth(std::uint8_t* row, std::uint8_t colour, Span a, Span b) {
    const auto write = [&](Span s) {
        if (s.from <= s.to) fillBytes(row + s.from, colour, static_cast<std::size_t>(s.to - s.from + 1));
    };
    if (a.from > a.to) return write(b);
    if (b.from > b.to) return write(a);
    if (b.from <= a.to + 1 && b.to + 1 >= a.from) return write({std::min(a.from, b.from), std::max(a.to, b.to)});
    write(a);
    write(b);
}

// A face's rows. The loops work on locals, never on members or on what
// references reach: the byte stores could alias those and force every
// value to be reloaded after each store.
class FaceWriter {
public:
    FaceWriter(const Canvas& canvas, std::uint8_t colour)
        : pixels(canvas.pixels), pitch(canvas.pitch), clipLeft(canvas.clipLeft),
          clipRight(canvas.clipRight), clipTop(canvas.clipTop), clipBottom(canvas.clipBottom), colour(colour) {}

    FilledShape drawn{0, 0};

    // The pixels of a vertical side that drawLine would write.
    void countSide(Side s) {
        if (s.x < clipLeft || s.x > clipRight) return;
        drawn.outlined += std::max<Coord>(std::min(s.bottom, clipBottom) - std::max(s.top, clipTop) + 1, 0);
    }

    // A slanted side (`line`, along `edge`), and the stretch of the face
    // beside it, from its first row to the row before its last, between it
    // and the vertical side at sideX; its pixels there lie beside the
    // fill's edge. Its last row lies on the span of the rows below (written
    // with them unless `writeEnd`).
    void slantedSide(const LineRows& line, const Edge& edge, double sideX, bool writeEnd) {
        const Coord end = line.bottom();
        const Coord from = std::max(line.top(), clipTop), to = std::min(end - 1, clipBottom);
        if (from > to) return endRow(end, line.runAt(end), writeEnd);
        const std::ptrdiff_t rowStep = pitch;
        const Coord left = clipLeft, right = clipRight;
        const std::uint8_t ink = colour;
        const double slope = edge.slope;
        double x = edge.xAt(from);
        LineWalk rows = line.walkFrom(from);
        std::uint8_t* row = pixels + from * rowStep;
        Coord filled = 0, outlined = 0;
        for (Coord y = from; y <= to; ++y, row += rowStep) {
            const Span fill = spanBetween(sideX, x, left, right);
            const Span run = clippedTo(rows.run(), left, right);
            x += slope;
            rows.next();
            filled += lengthOf(fill);
            outlined += lengthOf(run);
            writeBoth(row, ink, fill, run);
        }
        drawn.filled += filled;
        drawn.outlined += outlined;
        // The walk has reached the end row unless the clip stopped it short.
        endRow(end, to == end - 1 ? rows.run() : line.runAt(end), writeEnd);
    }

    // Rows first..last of one span.
    void straightStretch(Coord first, Coord last, Span fill) {
        first = std::max(first, clipTop);
        last = std::min(last, clipBottom);
        if (first > last || fill.from > fill.to) return;
        const Coord length = fill.to - fill.from + 1;
        fillRows(pixels + first * pitch + fill.from, pitch, last - first + 1, colour, static_cast<std::size_t>(length));
        drawn.filled += (last - first + 1) * length;
    }

private:
    // A slanted side's last row, when visible.
    void endRow(Coord y, Span run, bool write) {
        if (y < clipTop || y > clipBottom) return;
        run = clippedTo(run, clipLeft, clipRight);
        drawn.outlined += lengthOf(run);
        if (write) writeBoth(pixels + y * pitch, colour, run, {1, 0});
    }

    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
    Coord clipLeft, clipRight, clipTop, clipBottom;
    std::uint8_t colour;
};

}  // namespace

bool fillOutlinedFace(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                      FilledShape& drawn) {
    if (count != 4) return false;
    // Corners start..start + 1 and start + 2..start + 3 are to be the vertical sides.
    const int start = points[0].x == points[1].x && points[2].x == points[3].x   ? 0
                      : points[1].x == points[2].x && points[3].x == points[0].x ? 1
                                                                                   : -1;
    if (start < 0) return false;
    const Point p0 = onPage(canvas, points[start]), p1 = onPage(canvas, points[start + 1]);
    const Point p2 = onPage(canvas, points[start + 2]), p3 = onPage(canvas, points[(start + 3) & 3]);
    // Sides apart, joined top to top and bottom to bottom.
    if (p0.x == p2.x || (p0.y < p1.y) != (p3.y < p2.y)) return false;
    const Side a = sideBetween(p0, p1), b = sideBetween(p2, p3);
    // Rows upperEnd..lowerStart - 1 lie between the slanted sides; there must be some.
    const Coord top = std::min(a.top, b.top), upperEnd = std::max(a.top, b.top);
    const Coord lowerStart = std::min(a.bottom, b.bottom), bottom = std::max(a.bottom, b.bottom);
    if (upperEnd >= lowerStart) return false;
    const bool near = std::min(a.x, b.x) > -nearReach && std::max(a.x, b.x) < nearReach && top > -nearReach &&
                      bottom < nearReach;
    if (!near) return false;
    drawn = {0, 0};
    if (std::max(a.x, b.x) < canvas.clipLeft || std::min(a.x, b.x) > canvas.clipRight) return true;
    FaceWriter writer(canvas, colour);
    writer.countSide(a);
    writer.countSide(b);
    const Point upperA{a.x, a.top}, upperB{b.x, b.top}, lowerA{a.x, a.bottom}, lowerB{b.x, b.bottom};
    // A level side has no stretch and needs no edge.
    const auto edge = [](Point u, Point v) { return u.y == v.y ? Edge{u.y, u.y, double(u.x), 0} : edgeBetween(u, v); };
    writer.slantedSide(LineRows(upperA, upperB), edge(upperA, upperB), double(a.top == top ? a.x : b.x), false);
    writer.straightStretch(upperEnd, lowerStart - 1,
                           spanBetween(double(a.x), double(b.x), canvas.clipLeft, canvas.clipRight));
    writer.slantedSide(LineRows(lowerA, lowerB), edge(lowerA, lowerB), double(a.bottom == bottom ? a.x : b.x), true);
    drawn = writer.drawn;
    return true;
}

}  // namespace platform::raster
