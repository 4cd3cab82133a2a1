// The play tick's drawing: both 321x67 windows cleared, then a dense field
// of faces in each (every depth 1..10 and lateral -10..10, the across face
// as a bar or rectangle, the along face as a quadrilateral to depth d + 1,
// far to near), filled and outlined. Beside each, the lower bound: memset
// of exactly the rows of pixels the frame writes, shape by shape. Counters:
// ratio (frame time over its bound, same run) and the modelled frame time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

struct Shape {
    enum Kind { clear, across, along } kind;
    int x1, y1, x2, y2, x3, y3, x4, y4;  // bar corners, or the quadrilateral
    int colour;
    int windowTop;  // page row of the window's top
};

int HalfHeight(int d) { return static_cast<int>(std::lround(60.0 / (2 * d))); }
int Scale(int d) { return static_cast<int>(std::lround(100.0 / d)); }

std::vector<Shape> DenseFrame() {
    std::vector<Shape> shapes;
    for (int top : {1, 132}) {
        shapes.push_back({Shape::clear, 0, 0, 320, 66, 0, 0, 0, 0, 0, top});
        for (int d = 10; d >= 1; --d) {
            for (int l = -10; l <= 10; ++l) {
                const int colour = (l + d) % 2 ? 9 : 14;
                shapes.push_back({Shape::across, 160 + l * Scale(d), 33 - HalfHeight(d),
                                  160 + (l + 1) * Scale(d), 33 + HalfHeight(d), 0, 0, 0, 0, colour, top});
                const int xn = 160 + l * Scale(d), xf = 160 + l * Scale(d + 1);
                shapes.push_back({Shape::along, xn, 33 - HalfHeight(d), xf, 33 - HalfHeight(d + 1), xf,
                                  33 + HalfHeight(d + 1), xn, 33 + HalfHeight(d), 7, top});
            }
        }
    }
    return shapes;
}

// Draws a shape as the face drawers do, with their state calls.
void Draw(const Shape& s, bool solid) {
    if (s.kind == Shape::clear) {
        setviewport(160, s.windowTop, 480, s.windowTop + 66, 1);
        setfillstyle(solidFill, 0);
        bar(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    setcolor(s.colour);
    if (s.kind == Shape::across) {
        if (!solid) return rectangle(s.x1, s.y1, s.x2, s.y2);
        setfillstyle(solidFill, s.colour);
        bar(s.x1, s.y1, s.x2, s.y2);
    } else {
        const int quad[] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4, s.x1, s.y1};
        if (!solid) return drawpoly(5, quad);
        setfillstyle(solidFill, s.colour);
        fillpoly(4, quad);
    }
    setfillstyle(solidFill, 0);
}

// A run of pixels one shape writes in one page row.
struct Run {
    std::size_t offset, length;
    std::uint8_t colour;
};

// Draws each shape alone in a marker colour and keeps the rows it covered.
std::vector<Run> RunsOf(const std::vector<Shape>& shapes, bool solid) {
    std::vector<Run> runs;
    for (const Shape& s : shapes) {
        cleardevice();
        Shape marked = s;
        marked.colour = 15;
        if (s.kind == Shape::clear) {
            setviewport(160, s.windowTop, 480, s.windowTop + 66, 1);
            setfillstyle(solidFill, 15);
            bar(s.x1, s.y1, s.x2, s.y2);
        } else {
            Draw(marked, solid);
        }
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
                runs.push_back({std::size_t(y) * page.width + start, std::size_t(x - start),
                                std::uint8_t(s.colour)});
            }
        }
    }
    return runs;
}

void MemsetRuns(std::vector<std::uint8_t>& page, const std::vector<Run>& runs) {
    for (const Run& r : runs) std::memset(page.data() + r.offset, r.colour, r.length);
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
}

using Clock = std::chrono::steady_clock;

// Times one frame through the graphics calls, then (untimed by the
// library) its bound, so that both see the same machine load.
void Field(benchmark::State& state, bool solid) {
    platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
    const std::vector<Shape> shapes = DenseFrame();
    const std::vector<Run> runs = RunsOf(shapes, solid);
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
        MemsetRuns(boundPage, runs);
        bounds += Clock::now() - boundStart;
        frames += drawn - start;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bound_us"] = std::chrono::duration<double, std::micro>(bounds).count() / n;
    state.counters["ratio"] = double(frames.count()) / double(bounds.count());
    state.counters["modelled_ms"] = double(platform::now() - modelledStart) / n / 1e6;
}

void DenseFieldFilled(benchmark::State& state) { Field(state, true); }
void DenseFieldOutlined(benchmark::State& state) { Field(state, false); }

BENCHMARK(DenseFieldFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(DenseFieldOutlined)->Unit(benchmark::kMicrosecond);

}  // namespace
