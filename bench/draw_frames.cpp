// The benchmarks' frames and their bounds.
#include "bench/draw_frames.h"

#include <cmath>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

namespace drawing {

namespace {

// The walls of one window, or the shapes drawn whatever the share of walls.
struct Window {
    std::vector<Shape> fixedBefore;  // the clear
    std::vector<Shape> walls;
    std::vector<Shape> fixedAfter;  // the bikes
};

// Half a wall's height in rows at depth d, taken from the window's middle row 33: 30 at depth 1,
// so rows 3 to 63, and 3 at depth 10.
int HalfHeight(int d) { return static_cast<int>(std::lround(60.0 / (2 * d))); }
int Scale(int d) { return static_cast<int>(std::lround(100.0 / d)); }

// A bike seen side-on across lateral l at depth d, as the view draws it.
void AddBike(std::vector<Shape>& shapes, int l, int d, int colour, int top) {
    // For l = 2 and d = 3 the wheels stand at columns 226 and 259 on row 43 with radius 8, and the
    // body's apex is at column 242, row 23.
    const int x1 = 160 + l * Scale(d), x2 = 160 + (l + 1) * Scale(d), bottom = 33 + HalfHeight(d);
    const int radius = 24 / d, apexX = (x1 + x2) / 2;
    shapes.push_back({Shape::wheel, x1, bottom, radius, 0, 0, 0, 0, 0, colour, top});
    shapes.push_back({Shape::wheel, x2, bottom, radius, 0, 0, 0, 0, 0, colour, top});
    shapes.push_back({Shape::body, apexX, 33 - HalfHeight(d), x1, bottom, x2, bottom, 0, 0, colour, top});
}

Window DenseWindow(int top) {
    Window w;
    w.fixedBefore.push_back({Shape::clear, 0, 0, 320, 66, 0, 0, 0, 0, 0, top});
    // Far to near, so that nearer walls paint over those behind; 10 depths of 21 laterals with two
    // faces each make 420 walls.
    for (int d = 10; d >= 1; --d) {
        for (int l = -10; l <= 10; ++l) {
            const int colour = (l + d) % 2 ? 9 : 14;
            w.walls.push_back({Shape::across, 160 + l * Scale(d), 33 - HalfHeight(d), 160 + (l + 1) * Scale(d),
                               33 + HalfHeight(d), 0, 0, 0, 0, colour, top});
            // The corners run round the face, near top, far top, far bottom, near bottom, so that
            // its outline does not cross itself.
            const int xn = 160 + l * Scale(d), xf = 160 + l * Scale(d + 1);
            w.walls.push_back({Shape::along, xn, 33 - HalfHeight(d), xf, 33 - HalfHeight(d + 1), xf,
                               33 + HalfHeight(d + 1), xn, 33 + HalfHeight(d), 7, top});
        }
    }
    AddBike(w.fixedAfter, 2, 3, 9, top);
    AddBike(w.fixedAfter, -2, 2, 14, top);
    return w;
}

}  // namespace

std::vector<Shape> Frame(int percent, bool spread) {
    std::vector<Shape> shapes;
    for (int top : {1, 132}) {
        const Window w = DenseWindow(top);
        // The clear must lead its window's shapes: drawing it also sets the viewport that the
        // walls and bikes are placed in.
        shapes.insert(shapes.end(), w.fixedBefore.begin(), w.fixedBefore.end());
        const int n = static_cast<int>(w.walls.size());
        for (int i = 0; i < n; ++i) {
            // At 15 percent the spread form first keeps i = 6, where 7 * 15 / 100 is 1 but 6 * 15
            // / 100 is 0, then i = 13. Both forms keep 63 of 420 walls.
            const bool kept = spread ? (i + 1) * percent / 100 != i * percent / 100 : i < n * percent / 100;
            if (kept) shapes.push_back(w.walls[static_cast<std::size_t>(i)]);
        }
        shapes.insert(shapes.end(), w.fixedAfter.begin(), w.fixedAfter.end());
    }
    return shapes;
}

void Draw(const Shape& s, bool solid) {
    switch (s.kind) {
    case Shape::clear:
        // Clipping is on because near walls reach far outside the window: at depth 1, lateral 10
        // starts at column 1160.
        setviewport(160, s.windowTop, 480, s.windowTop + 66, 1);
        setfillstyle(solidFill, s.colour);
        bar(s.x1, s.y1, s.x2, s.y2);
        return;
    case Shape::across:
        setcolor(s.colour);
        if (!solid) return rectangle(s.x1, s.y1, s.x2, s.y2);
        setfillstyle(solidFill, s.colour);
        bar(s.x1, s.y1, s.x2, s.y2);
        break;
    case Shape::along: {
        setcolor(s.colour);
        // drawpoly does not close a polygon, so the first corner comes again as a fifth point;
        // fillpoly closes it and takes four.
        const int quad[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4, s.x1, s.y1};
        if (!solid) return drawpoly(5, quad);
        setfillstyle(solidFill, s.colour);
        fillpoly(4, quad);
        break;
    }
    case Shape::wheel:
        setcolor(solid ? 0 : s.colour);
        if (!solid) return ellipse(s.x1, s.y1, 0, 360, s.x2, s.x2);
        setfillstyle(solidFill, s.colour);
        fillellipse(s.x1, s.y1, s.x2, s.x2);
        break;
    case Shape::body: {
        setcolor(solid ? 0 : s.colour);
        const int triangle[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x1, s.y1};
        if (!solid) return drawpoly(4, triangle);
        setfillstyle(solidFill, s.colour);
        fillpoly(4, triangle);
        break;
    }
    }
    // Outlines and the clear have returned by now, so only filled shapes reset the fill colour.
    setfillstyle(solidFill, 0);
}

Bound BoundOf(const std::vector<Shape>& shapes, bool solid) {
    Bound bound;
    for (const Shape& s : shapes) {
        cleardevice();
        Shape marked = s;
        // A shape of colour 0 would not show on the cleared page; the run keeps the shape's own
        // colour.
        marked.colour = 15;
        Draw(marked, solid);
        // Filled wheels and bodies have an outline in colour 0, which the scan would miss, so it
        // is drawn again in the marker colour.
        const bool blackOutline = solid && (s.kind == Shape::wheel || s.kind == Shape::body);
        if (blackOutline) Draw(marked, false);
        const platform::Picture page = platform::pagePicture(0);
        for (int y = 0; y < page.height; ++y) {
            const std::uint8_t* row = page.pixels + y * page.width;
            for (int x = 0; x < page.width;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < page.width && row[x]) ++x;
                // On a page 640 wide, columns 226 to 259 of row 10 give offset 6626 and length 34.
                bound.runs.push_back({std::size_t(y) * page.width + start, std::size_t(x - start),
                                      std::uint8_t(s.colour)});
                bound.pixels += std::size_t(x - start);
            }
        }
    }
    return bound;
}

// Aligned, so that its loop sits the same way in every build: its time
// otherwise moves by a tenth with the code linked before it.
[[gnu::aligned(64)]] void MemsetRuns(const std::vector<Run>& runs) {
    // The frames' page, written as the frames write it: the same colours.
    auto* page = const_cast<std::uint8_t*>(platform::pagePicture(0).pixels);
    // Runs go in drawing order, and pixels that several shapes cover are written once for each.
    for (const Run& r : runs) std::memset(page + r.offset, r.colour, r.length);
}

void OpenPlayMode() {
    // Static, so that the host outlives this call while the caller goes on drawing.
    static platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
}

}  // namespace drawing
