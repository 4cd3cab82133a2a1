// The view's walls seen along: quadrilaterals with two vertical sides whose
// rows overlap, filled solid in their outline's colour. Such a face is a
// slanted stretch under its upper side, rows of one span between the
// vertical sides, and a slanted stretch over its lower side; each row's
// fill and outline are written together, without the general polygon's
// edge walking and line set-ups. A face wholly inside the clip rectangle,
// the common case, skips the clipping altogether; one seen edge-on, all
// four corners on one column, is that column.
//
// Pixels and counts are the general path's: the crossings are stepped
// stretch by stretch as fillMonotone steps them, the slanted sides' pixels
// are drawLine's, the vertical sides lie on the fill but for their lowest
// pixels, which end the lower side, and in the rows between the slanted
// sides those sides' pixels lie on the fill's one span.
#include <algorithm>

#include "platform/raster/raster_rows.h"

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
inline void writeBoth(std::uint8_t* row, const Ink& ink, Span a, Span b) {
    const auto write = [&](Span s) {
        if (s.from <= s.to) fillBytes(row + s.from, ink, static_cast<std::size_t>(s.to - s.from + 1));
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
    FaceWriter(const Canvas& canvas, std::uint8_t fillColour)
        : pixels(canvas.pixels), pitch(canvas.pitch), clipLeft(canvas.clipLeft),
          clipRight(canvas.clipRight), clipTop(canvas.clipTop), clipBottom(canvas.clipBottom), colour(fillColour) {}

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
        const Ink ink = inkOf(colour);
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
        if (write) writeBoth(pixels + y * pitch, inkOf(colour), run, {1, 0});
    }

    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
    Coord clipLeft, clipRight, clipTop, clipBottom;
    std::uint8_t colour;
};

// A face wholly inside the clip rectangle, the common case, without the
// clipping: each row of a slanted stretch is one span from the vertical
// side to the farther of the fill's crossing and the side's run (the two
// always touch), and the outline's pixels are counted whole, a line
// drawing one pixel per step of its longer extent.
class InsideFace {
public:
    InsideFace(const Canvas& canvas, std::uint8_t fillColour)
        : pixels(canvas.pixels), pitch(canvas.pitch), colour(fillColour) {}

    // Returns the pixels filled and outlined.
    FilledShape draw(Side a, Side b) {
        const Coord dx = a.x < b.x ? b.x - a.x : a.x - b.x;
        const Coord top = std::min(a.top, b.top), upperEnd = std::max(a.top, b.top);
        const Coord lowerStart = std::min(a.bottom, b.bottom), bottom = std::max(a.bottom, b.bottom);
        const Coord outlined = (a.bottom - a.top + 1) + (b.bottom - b.top + 1) + std::max(dx, upperEnd - top) + 1 +
                               std::max(dx, bottom - lowerStart) + 1;
        if (top < upperEnd) {
            if (a.top == top) {
                stretch(a.x, top, b.x, upperEnd);
            } else {
                stretch(b.x, top, a.x, upperEnd);
            }
        }
        const Coord left = std::min(a.x, b.x), width = dx + 1, rows = lowerStart - upperEnd;
        fillRows(pixels + upperEnd * pitch + left, pitch, rows, colour, static_cast<std::size_t>(width));
        filled += rows * width;
        // The lower side's last row: the whole side when it is level, or
        // where its walk has reached.
        const Span run = lowerStart == bottom         ? Span{left, left + dx}
                         : a.bottom == bottom ? stretch(a.x, bottom, b.x, lowerStart).run()
                                              : stretch(b.x, bottom, a.x, lowerStart).run();
        fillBytes(pixels + bottom * pitch + run.from, colour, static_cast<std::size_t>(run.to - run.from + 1));
        return {filled, outlined};
    }

private:
    // The rows beside a slanted side from the taller vertical side's end at
    // (sideX, sideY) to the other's end at (otherX, otherY), but for the
    // side's row at the other end; returns the side's walk there. Not for a
    // level side. (Coordinates, not points: GCC packs point pairs through
    // memory in a way that stalls the loads that follow.)
    LineWalk stretch(Coord sideX, Coord sideY, Coord otherX, Coord otherY) {
        const Point from{sideX, sideY}, to{otherX, otherY};
        const LineRows line(from, to);
        const Edge edge = edgeBetween(from, to);
        const LineWalk walk = line.walkFrom(line.top());
        return sideX < otherX ? rows<true>(edge, walk, sideX) : rows<false>(edge, walk, sideX);
    }

    // Rows edge.top..edge.bottom - 1 between the vertical side at sideX and
    // the slanted side on its right (or its left).
    template <bool rightward>
    LineWalk rows(const Edge& edge, LineWalk walk, Coord sideX) {
        const std::ptrdiff_t rowStep = pitch;
        const Ink ink = inkOf(colour);
        const double slope = edge.slope;
        double x = edge.xAtTop;
        std::uint8_t* row = pixels + edge.top * rowStep;
        Coord rowsFilled = 0;
        for (Coord y = edge.top; y < edge.bottom; ++y, row += rowStep) {
            const Span run = walk.run();
            walk.next();
            if constexpr (rightward) {
                const Coord crossing = floorOf(x);
                rowsFilled += crossing - sideX + 1;
                fillBytes(row + sideX, ink, static_cast<std::size_t>(std::max(crossing, run.to) - sideX + 1));
            } else {
                const Coord crossing = ceilOf(x);
                rowsFilled += sideX - crossing + 1;
                const Coord from = std::min(crossing, run.from);
                fillBytes(row + from, ink, static_cast<std::size_t>(sideX - from + 1));
            }
            x += slope;
        }
        filled += rowsFilled;
        return walk;
    }

    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
    std::uint8_t colour;
    Coord filled = 0;
};

// Going round the corners, their rows rise to one top and fall to one
// bottom (level steps aside): then every row between crosses two sides.
bool risesAndFallsOnce(const Coord (&rows)[4]) {
    int directions[4], count = 0;
    for (int i = 0; i < 4; ++i) {
        const Coord step = rows[(i + 1) % 4] - rows[i];
        if (step != 0) directions[count++] = step > 0 ? 1 : -1;
    }
    int turns = 0;
    for (int i = 0; i < count; ++i) turns += directions[i] != directions[(i + 1) % count];
    return turns <= 2;
}

// All four corners on one column, a wall seen edge-on, whose rows rise and
// fall once: each row but the lowest crosses two sides, whose crossings
// make one pixel, and the sides' lowest pixels add the lowest row.
FilledShape drawEdgeOn(const Canvas& canvas, std::uint8_t colour, Point p0, Point p1, Point p2, Point p3) {
    const Coord x = p0.x;
    if (x < canvas.clipLeft || x > canvas.clipRight) return {0, 0};
    const auto visible = [&](Coord from, Coord to) {
        return std::max<Coord>(std::min<Coord>(to, canvas.clipBottom) - std::max<Coord>(from, canvas.clipTop) + 1, 0);
    };
    const auto side = [&](Point u, Point v) { return visible(std::min(u.y, v.y), std::max(u.y, v.y)); };
    const Coord top = std::min({p0.y, p1.y, p2.y, p3.y}), bottom = std::max({p0.y, p1.y, p2.y, p3.y});
    const Coord outlined = side(p0, p1) + side(p1, p2) + side(p2, p3) + side(p3, p0);
    fillColumn(canvas, colour, x, top, bottom);
    return {visible(top, bottom - 1), outlined};
}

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
    if (p0.x == p2.x) {
        if (!risesAndFallsOnce({p0.y, p1.y, p2.y, p3.y})) return false;
        drawn = drawEdgeOn(canvas, colour, p0, p1, p2, p3);
        return true;
    }
    // Sides apart, joined top to top and bottom to bottom.
    if ((p0.y < p1.y) != (p3.y < p2.y)) return false;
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
    if (std::min(a.x, b.x) >= canvas.clipLeft && std::max(a.x, b.x) <= canvas.clipRight && top >= canvas.clipTop &&
        bottom <= canvas.clipBottom) {
        drawn = InsideFace(canvas, colour).draw(a, b);
        return true;
    }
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
