// Polygon interiors by scanlines: only the rows inside the clip rectangle
// are visited, and each row's crossings become clipped spans. Faces are
// y-monotone (every row crosses them twice) and take a faster path that
// steps down their two sides instead of testing every edge on every row.
#include <algorithm>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/raster/raster_rows.h"

namespace platform::raster {

namespace {

// Faces have four or five corners; larger polygons take the heap.
constexpr int stackCorners = 16;

Edge edgeBetween(const Canvas& canvas, Point a, Point b) {
    return edgeBetween(onPage(canvas, a), onPage(canvas, b));
}

inline std::int64_t fillBetween(const Canvas& canvas, const Fill& fill, Coord y, double a, double b) {
    const Span s = spanBetween(a, b, canvas.clipLeft, canvas.clipRight);
    return s.from <= s.to ? fillSpan(canvas, fill, y, s.from, s.to) : 0;
}

// The rows of [top, bottom) that the clip rectangle shows.
struct Rows {
    Coord first, end;
};

Rows visibleRows(const Canvas& canvas, Coord top, Coord bottom) {
    return {std::max<Coord>(top, canvas.clipTop), std::min<Coord>(bottom, canvas.clipBottom + 1)};
}

// General polygons: every edge is tested on every row (even-odd rule).
std::int64_t fillGeneral(const Canvas& canvas, const Fill& fill, const Point* points, int count,
                         Edge* edges, double* crossings) {
    int edgeCount = 0;
    Coord top = canvas.clipBottom + 1, bottom = canvas.clipTop;
    for (int i = 0; i < count; ++i) {
        const Point a = points[i], b = points[i + 1 == count ? 0 : i + 1];
        if (a.y == b.y) continue;
        edges[edgeCount] = edgeBetween(canvas, a, b);
        top = std::min(top, edges[edgeCount].top);
        bottom = std::max(bottom, edges[edgeCount].bottom);
        ++edgeCount;
    }
    std::int64_t written = 0;
    const Rows rows = visibleRows(canvas, top, bottom);
    for (Coord y = rows.first; y < rows.end; ++y) {
        int n = 0;
        for (int e = 0; e < edgeCount; ++e) {
            if (y < edges[e].top || y >= edges[e].bottom) continue;
            const double x = edges[e].xAt(y);
            int i = n++;
            for (; i > 0 && crossings[i - 1] > x; --i) crossings[i] = crossings[i - 1];
            crossings[i] = x;
        }
        for (int i = 0; i + 1 < n; i += 2) written += fillBetween(canvas, fill, y, crossings[i], crossings[i + 1]);
    }
    return written;
}

// One side of a y-monotone polygon: its edges from the top corner down,
// followed row by row.
struct Side {
    const Edge* edges;
    int count;
    int current = 0;
    double x = 0;

    // Moves to the edge under row y and its crossing there.
    void startAt(Coord y) {
        while (current + 1 < count && y >= edges[current].bottom) ++current;
        x = edges[current].xAt(y);
    }
    Coord edgeEnd() const { return edges[current].bottom; }
};

// Rows first..end-1 between two sides that keep their edges throughout.
// The canvas, the fill and the crossings are copied to locals: the pixel
// stores could alias them.
std::int64_t fillStretch(const Canvas& canvas, const Fill& fill, const Side& a, const Side& b,
                         Coord first, Coord end) {
    const Fill rowFill = fill;
    const double sa = a.edges[a.current].slope, sb = b.edges[b.current].slope;
    double xa = a.x, xb = b.x;
    const Coord left = canvas.clipLeft, right = canvas.clipRight;
    const std::ptrdiff_t pitch = canvas.pitch;
    std::uint8_t* row = canvas.pixels + first * pitch;
    if (sa == 0 && sb == 0) {  // between vertical sides: one span for every row
        const Span s = spanBetween(xa, xb, left, right);
        if (s.from > s.to) return 0;
        for (Coord y = first; y < end; ++y, row += pitch) writeRow(row, rowFill, y, s.from, s.to);
        return (end - first) * (s.to - s.from + 1);
    }
    std::int64_t written = 0;
    for (Coord y = first; y < end; ++y, row += pitch) {
        const Span s = spanBetween(xa, xb, left, right);
        xa += sa;
        xb += sb;
        if (s.from > s.to) continue;
        writeRow(row, rowFill, y, s.from, s.to);
        written += s.to - s.from + 1;
    }
    return written;
}

// Fills a y-monotone polygon; false (nothing drawn) when it is not one.
// Taken round from its top corner, such a polygon's edges go down and then
// back up, level ones anywhere: those going down are one side, those going
// up, taken backwards, the other. `edges` holds 2 * count: the sides fill
// it from its two ends.
bool fillMonotone(const Canvas& canvas, const Fill& fill, const Point* points, int count, int top,
                  Edge* edges, std::int64_t& written) {
    int downCount = 0, upCount = 0;
    Edge* const upEnd = edges + 2 * count;
    Point at = onPage(canvas, points[top]);
    for (int k = 1; k <= count; ++k) {
        const int i = top + k < count ? top + k : top + k - count;
        const Point next = onPage(canvas, points[i]);
        if (next.y > at.y) {
            if (upCount > 0) return false;  // down again after going up
            edges[downCount++] = edgeBetween(at, next);
        } else if (next.y < at.y) {
            *(upEnd - ++upCount) = edgeBetween(at, next);
        }
        at = next;
    }
    if (downCount == 0 || upCount == 0) return false;
    Side a{edges, downCount}, b{upEnd - upCount, upCount};
    const Rows rows = visibleRows(canvas, edges[0].top, edges[downCount - 1].bottom);
    for (Coord y = rows.first; y < rows.end;) {
        a.startAt(y);
        b.startAt(y);
        const Coord end = std::min({a.edgeEnd(), b.edgeEnd(), rows.end});
        written += fillStretch(canvas, fill, a, b, y, end);
        y = end;
    }
    return true;
}

// The topmost corner, or -1 when every corner lies beyond one side of the
// clip rectangle (nothing to fill).
int topCorner(const Canvas& canvas, const Point* points, int count) {
    Coord left = points[0].x, right = points[0].x, bottom = points[0].y;
    int top = 0;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
        if (points[i].y < points[top].y) top = i;
    }
    const bool outside = right + canvas.originX < canvas.clipLeft ||
                         left + canvas.originX > canvas.clipRight ||
                         bottom + canvas.originY < canvas.clipTop ||
                         points[top].y + canvas.originY > canvas.clipBottom;
    return outside ? -1 : top;
}

std::int64_t fillWith(const Canvas& canvas, const Fill& fill, const Point* points, int count,
                      int top, Edge* edges, double* crossings) {
    std::int64_t written = 0;
    if (fillMonotone(canvas, fill, points, count, top, edges, written)) return written;
    return fillGeneral(canvas, fill, points, count, edges, crossings);
}

// The interior of a polygon.
std::int64_t fillPolygon(const Canvas& canvas, const Fill& fill, const Point* points, int count) {
    if (count < 3) return 0;
    const int top = topCorner(canvas, points, count);
    if (top < 0) return 0;
    if (count <= stackCorners) {
        Edge edges[2 * stackCorners];
        double crossings[stackCorners];
        return fillWith(canvas, fill, points, count, top, edges, crossings);
    }
    std::vector<Edge> edges(2 * static_cast<std::size_t>(count));
    std::vector<double> crossings(static_cast<std::size_t>(count));
    return fillWith(canvas, fill, points, count, top, edges.data(), crossings.data());
}

// The closed outline over a solid fill of its own colour. A vertical side
// crosses every row it spans but its last at a whole column, which that
// row's span always includes: only the side's lowest pixel can be new, so
// only that one is written. Counts the pixels of every side in full.
std::int64_t outlineOverOwnFill(const Canvas& canvas, std::uint8_t colour, const Point* points,
                                int count) {
    std::int64_t written = 0;
    for (int i = 0; i < count; ++i) {
        const Point a = points[i], b = points[i + 1 == count ? 0 : i + 1];
        if (a.x != b.x || a.y == b.y) {
            written += drawLine(canvas, colour, a, b);
            continue;
        }
        const Coord x = a.x + canvas.originX;
        const Coord top = std::max<Coord>(std::min(a.y, b.y) + canvas.originY, canvas.clipTop);
        const Coord bottom = std::max(a.y, b.y) + canvas.originY;
        const Coord coveredEnd = std::min<Coord>(bottom - 1, canvas.clipBottom);
        const bool inColumns = x >= canvas.clipLeft && x <= canvas.clipRight;
        if (inColumns && top <= coveredEnd) written += coveredEnd - top + 1;
        written += fillColumn(canvas, colour, x, bottom, bottom);
    }
    return written;
}

}  // namespace

FilledShape fillOutlinedPolygon(const Canvas& canvas, const Fill& fill, std::uint8_t colour,
                                const Point* points, int count) {
    const bool onOwnFill = count >= 3 && fill.solid() && fill.colour == colour;
    FilledShape face;
    if (onOwnFill && fillOutlinedFace(canvas, colour, points, count, face)) return face;
    const std::int64_t filled = fillPolygon(canvas, fill, points, count);
    return {filled, onOwnFill ? outlineOverOwnFill(canvas, colour, points, count)
                              : drawPolyline(canvas, colour, points, count, true)};
}

}  // namespace platform::raster
