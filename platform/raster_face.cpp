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

// The pixels of a side that drawLine would write.
Coord visiblePixels(const Canvas& canvas, Side s) {
    if (s.x < canvas.clipLeft || s.x > canvas.clipRight) return 0;
    const Coord top = std::max<Coord>(s.top, canvas.clipTop);
    const Coord bottom = std::min<Coord>(s.bottom, canvas.clipBottom);
    return std::max<Coord>(bottom - top + 1, 0);
}

Span clipped(const Canvas& canvas, Span s) {
    return {std::max<Coord>(s.from, canvas.clipLeft), std::min<Coord>(s.to, canvas.clipRight)};
}

Coord lengthOf(Span s) { return s.from <= s.to ? s.to - s.from + 1 : 0; }

bool isNear(Point p) {
    return p.x > -nearReach && p.x < nearReach && p.y > -nearReach && p.y < nearReach;
}

class FaceWriter {
public:
    FaceWriter(const Canvas& canvas, std::uint8_t colour, FilledShape& drawn)
        : canvas(canvas), colour(colour), drawn(drawn) {}

    // Rows first..last (visible) between a vertical side at sideX and a
    // slanted side, whose pixels lie beside the fill's edge.
    void slantedStretch(Coord first, Coord last, double sideX, const Edge& edge, LineRows& line) {
        if (first > last) return;
        double x = edge.xAt(first);
        line.start(first);
        for (Coord y = first; y <= last; ++y) {
            const Span fill = spanBetween(sideX, x, canvas.clipLeft, canvas.clipRight);
            const Span run = clipped(canvas, line.run());
            x += edge.slope;
            line.next();
            drawn.filled += lengthOf(fill);
            drawn.outlined += lengthOf(run);
            writeBoth(y, fill, run);
        }
    }

    // Rows first..last (visible) of one span.
    void straightStretch(Coord first, Coord last, Span fill) {
        if (first > last || fill.from > fill.to) return;
        const std::size_t length = static_cast<std::size_t>(fill.to - fill.from + 1);
        const std::ptrdiff_t pitch = canvas.pitch;  // a local: the byte stores could alias it
        const std::uint8_t ink = colour;
        std::uint8_t* p = canvas.pixels + first * pitch + fill.from;
        for (Coord y = first; y <= last; ++y, p += pitch) fillBytes(p, ink, length);
        drawn.filled += (last - first + 1) * static_cast<Coord>(length);
    }

    // The pixels of `line` in row y, when visible; written unless the row's
    // fill covers them.
    void lineRow(Coord y, LineRows& line, bool write) {
        if (y < canvas.clipTop || y > canvas.clipBottom) return;
        if (line.row() != y) line.start(y);
        const Span run = clipped(canvas, line.run());
        drawn.outlined += lengthOf(run);
        if (write) writeBoth(y, run, {1, 0});
    }

private:
    // Two spans of one row, as one where they meet.
    void writeBoth(Coord y, Span a, Span b) {
        std::uint8_t* row = canvas.pixels + y * canvas.pitch;
        if (a.from > a.to) return write(row, b);
        if (b.from > b.to) return write(row, a);
        if (b.from <= a.to + 1 && b.to + 1 >= a.from) return write(row, {std::min(a.from, b.from), std::max(a.to, b.to)});
        write(row, a);
        write(row, b);
    }
    void write(std::uint8_t* row, Span s) {
        if (s.from <= s.to) fillBytes(row + s.from, colour, static_cast<std::size_t>(s.to - s.from + 1));
    }

    const Canvas& canvas;
    std::uint8_t colour;
    FilledShape& drawn;
};

}  // namespace

bool fillOutlinedFace(const Canvas& canvas, std::uint8_t colour, const Point* points, int count,
                      FilledShape& drawn) {
    if (count != 4) return false;
    // p[0]-p[1] and p[2]-p[3] are to be the vertical sides.
    const int start = points[0].x == points[1].x && points[2].x == points[3].x   ? 0
                      : points[1].x == points[2].x && points[3].x == points[0].x ? 1
                                                                                   : -1;
    if (start < 0) return false;
    Point p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = onPage(canvas, points[(start + i) % 4]);
        if (!isNear(p[i])) return false;
    }
    // Sides apart, joined top to top and bottom to bottom.
    if (p[0].x == p[2].x || (p[0].y < p[1].y) != (p[3].y < p[2].y)) return false;
    const Side a = sideBetween(p[0], p[1]), b = sideBetween(p[2], p[3]);
    // Rows upperEnd..lowerStart - 1 lie between the slanted sides; there must be some.
    const Coord top = std::min(a.top, b.top), upperEnd = std::max(a.top, b.top);
    const Coord lowerStart = std::min(a.bottom, b.bottom), bottom = std::max(a.bottom, b.bottom);
    if (upperEnd >= lowerStart) return false;
    drawn = {0, 0};
    if (std::max(a.x, b.x) < canvas.clipLeft || std::min(a.x, b.x) > canvas.clipRight) return true;
    drawn.outlined = visiblePixels(canvas, a) + visiblePixels(canvas, b);
    const Point upperA{a.x, a.top}, upperB{b.x, b.top}, lowerA{a.x, a.bottom}, lowerB{b.x, b.bottom};
    LineRows upper(upperA, upperB), lower(lowerA, lowerB);
    const Coord clipTop = canvas.clipTop, clipBottom = canvas.clipBottom;
    FaceWriter writer(canvas, colour, drawn);
    if (top < upperEnd) {
        writer.slantedStretch(std::max(top, clipTop), std::min(upperEnd - 1, clipBottom),
                              double(a.top == top ? a.x : b.x), edgeBetween(upperA, upperB), upper);
    }
    writer.lineRow(upperEnd, upper, false);
    writer.straightStretch(std::max(upperEnd, clipTop), std::min(lowerStart - 1, clipBottom),
                           spanBetween(double(a.x), double(b.x), canvas.clipLeft, canvas.clipRight));
    if (lowerStart < bottom) {
        writer.slantedStretch(std::max(lowerStart, clipTop), std::min(bottom - 1, clipBottom),
                              double(a.bottom == bottom ? a.x : b.x), edgeBetween(lowerA, lowerB), lower);
    }
    writer.lineRow(bottom, lower, true);
    return true;
}

}  // namespace platform::raster
