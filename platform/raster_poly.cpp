// Polygon interiors by scanlines: only the rows inside the clip rectangle
// are visited, and each row's crossings become clipped spans.
#include <algorithm>
#include <vector>

#include "platform/raster.h"

namespace platform::raster {

namespace {

// A non-horizontal edge, crossing the rows top <= y < bottom.
struct Edge {
    Coord top, bottom;
    double xAtTop, slope;  // x per row
};

// Faces have four or five corners; larger polygons take the heap.
constexpr int stackCorners = 16;

// Pixel centres from `from` up to `to` fill; both are clamped near the clip
// range first, so the casts cannot overflow.
Coord ceilOf(double v) {
    const Coord i = static_cast<Coord>(v);
    return i + (double(i) < v);
}
Coord floorOf(double v) {
    const Coord i = static_cast<Coord>(v);
    return i - (double(i) > v);
}

int collectEdges(const Canvas& canvas, const Point* points, int count, Edge* edges) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Point a = points[i];
        Point b = points[i + 1 == count ? 0 : i + 1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        edges[n++] = {a.y + canvas.originY, b.y + canvas.originY, double(a.x + canvas.originX),
                      double(b.x - a.x) / double(b.y - a.y)};
    }
    return n;
}

// Fills between pairs of crossings (even-odd) at row y.
std::int64_t fillRow(const Canvas& canvas, const Fill& fill, const Edge* edges, int edgeCount,
                     double* crossings, Coord y) {
    int n = 0;
    for (int e = 0; e < edgeCount; ++e) {
        if (y < edges[e].top || y >= edges[e].bottom) continue;
        const double x = edges[e].xAtTop + double(y - edges[e].top) * edges[e].slope;
        int i = n++;
        for (; i > 0 && crossings[i - 1] > x; --i) crossings[i] = crossings[i - 1];
        crossings[i] = x;
    }
    const double left = canvas.clipLeft - 1;
    const double right = canvas.clipRight + 1;
    std::int64_t written = 0;
    for (int i = 0; i + 1 < n; i += 2) {
        const Coord from = ceilOf(std::max(crossings[i], left));
        const Coord to = floorOf(std::min(crossings[i + 1], right));
        if (from <= to) written += fillSpan(canvas, fill, y, from, to);
    }
    return written;
}

// True when every corner lies beyond one side of the clip rectangle.
bool outsideClip(const Canvas& canvas, const Point* points, int count) {
    Coord left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return right + canvas.originX < canvas.clipLeft || left + canvas.originX > canvas.clipRight ||
           bottom + canvas.originY < canvas.clipTop || top + canvas.originY > canvas.clipBottom;
}

std::int64_t fillEdges(const Canvas& canvas, const Fill& fill, const Edge* edges, int edgeCount,
                       double* crossings) {
    Coord top = canvas.clipBottom + 1;
    Coord bottom = canvas.clipTop;
    for (int e = 0; e < edgeCount; ++e) {
        top = std::min(top, edges[e].top);
        bottom = std::max(bottom, edges[e].bottom);
    }
    top = std::max<Coord>(top, canvas.clipTop);
    bottom = std::min<Coord>(bottom, canvas.clipBottom + 1);
    std::int64_t written = 0;
    for (Coord y = top; y < bottom; ++y) {
        written += fillRow(canvas, fill, edges, edgeCount, crossings, y);
    }
    return written;
}

}  // namespace

std::int64_t fillPolygon(const Canvas& canvas, const Fill& fill, const Point* points, int count) {
    if (count < 3 || outsideClip(canvas, points, count)) return 0;
    if (count <= stackCorners) {
        Edge edges[stackCorners];
        double crossings[stackCorners];
        const int n = collectEdges(canvas, points, count, edges);
        return fillEdges(canvas, fill, edges, n, crossings);
    }
    std::vector<Edge> edges(static_cast<std::size_t>(count));
    std::vector<double> crossings(static_cast<std::size_t>(count));
    const int n = collectEdges(canvas, points, count, edges.data());
    return fillEdges(canvas, fill, edges.data(), n, crossings.data());
}

}  // namespace platform::raster
