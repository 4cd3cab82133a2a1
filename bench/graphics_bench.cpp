// The play tick's drawing through the graphics calls, with the viewports,
// clipping and state calls the face drawers make. A dense frame: both
// 321x67 windows cleared, then in each a field of walls (every depth 1..10
// and lateral -10..10, the across face as a bar or rectangle, the along face
// as a quadrilateral to depth d + 1, far to near) and two side-on bikes (two
// wheels and a body), filled or outlined. A typical frame keeps 15 % of the
// walls, spread evenly over the list.
//
// Beside each frame, in the same run, its lower bound: memset of exactly the
// runs of pixels the frame writes, shape by shape. Counters: bound_us, ratio
// (frame time over its bound), spans and pixels (the bound's runs and their
// length) and the modelled frame time.
//
// FaceGrowth draws the first 10, 25, 50 and 100 % of each window's filled
// walls (far walls first, so that pixels grow faster than spans) and their
// bounds, and fits time = fixed + a * spans + b * pixels to both: span_ns and
// pixel_ns for the graphics calls, bound_span_ns and bound_pixel_ns for
// memset. (Outlines are nearly all one-pixel runs: spans and pixels grow
// together there and cannot be told apart.)
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

struct Shape {
    enum Kind { clear, across, along, wheel, body } kind;
    int x1, y1, x2, y2, x3, y3;  // bar corners, a wheel's centre and radius,
                                 // or the first three corners of a polygon
    int x4, y4;                  // the fourth corner of an along face
    int colour;
    int windowTop;  // page row of the window's top
};

// The walls of one window, or the shapes drawn whatever the share of walls.
struct Window {
    std::vector<Shape> fixedBefore;  // the clear
    std::vector<Shape> walls;
    std::vector<Shape> fixedAfter;  // the bikes
};

int HalfHeight(int d) { return static_cast<int>(std::lround(60.0 / (2 * d))); }
int Scale(int d) { return static_cast<int>(std::lround(100.0 / d)); }

// A bike seen side-on across lateral l at depth d, as the view draws it.
void AddBike(std::vector<Shape>& shapes, int l, int d, int colour, int top) {
    const int x1 = 160 + l * Scale(d), x2 = 160 + (l + 1) * Scale(d), bottom = 33 + HalfHeight(d);
    const int radius = 24 / d, apexX = (x1 + x2) / 2;
    shapes.push_back({Shape::wheel, x1, bottom, radius, 0, 0, 0, 0, 0, colour, top});
    shapes.push_back({Shape::wheel, x2, bottom, radius, 0, 0, 0, 0, 0, colour, top});
    shapes.push_back({Shape::body, apexX, 33 - HalfHeight(d), x1, bottom, x2, bottom, 0, 0, colour, top});
}

Window DenseWindow(int top) {
    Window w;
    w.fixedBefore.push_back({Shape::clear, 0, 0, 320, 66, 0, 0, 0, 0, 0, top});
    for (int d = 10; d >= 1; --d) {
        for (int l = -10; l <= 10; ++l) {
            const int colour = (l + d) % 2 ? 9 : 14;
            w.walls.push_back({Shape::across, 160 + l * Scale(d), 33 - HalfHeight(d), 160 + (l + 1) * Scale(d),
                               33 + HalfHeight(d), 0, 0, 0, 0, colour, top});
            const int xn = 160 + l * Scale(d), xf = 160 + l * Scale(d + 1);
            w.walls.push_back({Shape::along, xn, 33 - HalfHeight(d), xf, 33 - HalfHeight(d + 1), xf,
                               33 + HalfHeight(d + 1), xn, 33 + HalfHeight(d), 7, top});
        }
    }
    AddBike(w.fixedAfter, 2, 3, 9, top);
    AddBike(w.fixedAfter, -2, 2, 14, top);
    return w;
}

// Both windows with `percent` of their walls: the first ones in drawing
// order, or (spread) every one whose share of the list crosses a whole
// percent step.
std::vector<Shape> Frame(int percent, bool spread) {
    std::vector<Shape> shapes;
    for (int top : {1, 132}) {
        const Window w = DenseWindow(top);
        shapes.insert(shapes.end(), w.fixedBefore.begin(), w.fixedBefore.end());
        const int n = static_cast<int>(w.walls.size());
        for (int i = 0; i < n; ++i) {
            const bool kept = spread ? (i + 1) * percent / 100 != i * percent / 100 : i < n * percent / 100;
            if (kept) shapes.push_back(w.walls[static_cast<std::size_t>(i)]);
        }
        shapes.insert(shapes.end(), w.fixedAfter.begin(), w.fixedAfter.end());
    }
    return shapes;
}

// Draws a shape as the face drawers do, with their state calls.
void Draw(const Shape& s, bool solid) {
    switch (s.kind) {
    case Shape::clear:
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
    setfillstyle(solidFill, 0);
}

// A run of pixels one shape writes in one page row.
struct Run {
    std::size_t offset, length;
    std::uint8_t colour;
};

struct Bound {
    std::vector<Run> runs;
    std::size_t pixels = 0;
};

// Draws each shape alone in a marker colour (outlines too) and keeps the
// runs it covered.
Bound BoundOf(const std::vector<Shape>& shapes, bool solid) {
    Bound bound;
    for (const Shape& s : shapes) {
        cleardevice();
        Shape marked = s;
        marked.colour = 15;
        Draw(marked, solid);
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
                bound.runs.push_back({std::size_t(y) * page.width + start, std::size_t(x - start),
                                      std::uint8_t(s.colour)});
                bound.pixels += std::size_t(x - start);
            }
        }
    }
    return bound;
}

void MemsetRuns(std::vector<std::uint8_t>& page, const std::vector<Run>& runs) {
    for (const Run& r : runs) std::memset(page.data() + r.offset, r.colour, r.length);
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void OpenPlayMode() {
    static platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
}

// Times one frame through the graphics calls, then (untimed by the
// library) its bound, so that both see the same machine load.
void Field(benchmark::State& state, int percent, bool solid) {
    OpenPlayMode();
    const std::vector<Shape> shapes = Frame(percent, true);
    const Bound bound = BoundOf(shapes, solid);
    std::vector<std::uint8_t> boundPage(640 * 200);
    cleardevice();
    const platform::Nanoseconds modelledStart = platform::now();
    Clock::duration frames{}, bounds{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const Shape& s : shapes) Draw(s, solid);
        benchmark::ClobberMemory();
        const auto drawn = Clock::now();
        state.PauseTiming();
        const auto boundStart = Clock::now();
        MemsetRuns(boundPage, bound.runs);
        bounds += Clock::now() - boundStart;
        frames += drawn - start;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bound_us"] = Micros(bounds) / n;
    state.counters["ratio"] = double(frames.count()) / double(bounds.count());
    state.counters["spans"] = double(bound.runs.size());
    state.counters["pixels"] = double(bound.pixels);
    state.counters["modelled_ms"] = double(platform::now() - modelledStart) / n / 1e6;
}

BENCHMARK_CAPTURE(Field, DenseFilled, 100, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Field, DenseOutlined, 100, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Field, TypicalFilled, 15, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Field, TypicalOutlined, 15, false)->Unit(benchmark::kMicrosecond);

// Least squares for t = c + a * spans + b * pixels over the growth points.
struct CostFit {
    double fixed, perSpan, perPixel;
};

CostFit FitCosts(const std::vector<double>& spans, const std::vector<double>& pixels,
                 const std::vector<double>& times) {
    // Normal equations M * (c, a, b) = r, solved by Cramer's rule.
    double m[3][3] = {}, r[3] = {};
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double row[3] = {1, spans[i], pixels[i]};
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) m[j][k] += row[j] * row[k];
            r[j] += row[j] * times[i];
        }
    }
    const auto det = [](const double (&a)[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double solved[3];
    for (int col = 0; col < 3; ++col) {
        double replaced[3][3];
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) replaced[j][k] = k == col ? r[j] : m[j][k];
        }
        solved[col] = det(replaced) / det(m);
    }
    return {solved[0], solved[1], solved[2]};
}

void FaceGrowth(benchmark::State& state) {
    OpenPlayMode();
    constexpr std::array percents{10, 25, 50, 100};
    std::vector<std::vector<Shape>> frames;
    std::vector<Bound> bounds;
    for (int percent : percents) {
        frames.push_back(Frame(percent, false));
        bounds.push_back(BoundOf(frames.back(), true));
    }
    std::vector<std::uint8_t> boundPage(640 * 200);
    cleardevice();
    std::vector<Clock::duration> drawTimes(percents.size()), boundTimes(percents.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < percents.size(); ++i) {
            const auto start = Clock::now();
            for (const Shape& s : frames[i]) Draw(s, true);
            benchmark::ClobberMemory();
            const auto drawn = Clock::now();
            MemsetRuns(boundPage, bounds[i].runs);
            boundTimes[i] += Clock::now() - drawn;
            drawTimes[i] += drawn - start;
        }
    }
    const double n = static_cast<double>(state.iterations());
    std::vector<double> spans, pixels, drawNs, boundNs;
    for (std::size_t i = 0; i < percents.size(); ++i) {
        const std::string percent = std::to_string(percents[i]);
        state.counters["us_" + percent] = Micros(drawTimes[i]) / n;
        state.counters["bound_us_" + percent] = Micros(boundTimes[i]) / n;
        spans.push_back(double(bounds[i].runs.size()));
        pixels.push_back(double(bounds[i].pixels));
        drawNs.push_back(1000 * Micros(drawTimes[i]) / n);
        boundNs.push_back(1000 * Micros(boundTimes[i]) / n);
    }
    const CostFit ours = FitCosts(spans, pixels, drawNs), memset = FitCosts(spans, pixels, boundNs);
    state.counters["span_ns"] = ours.perSpan;
    state.counters["pixel_ns"] = ours.perPixel;
    state.counters["bound_span_ns"] = memset.perSpan;
    state.counters["bound_pixel_ns"] = memset.perPixel;
}

BENCHMARK(FaceGrowth)->Unit(benchmark::kMicrosecond);

}  // namespace
