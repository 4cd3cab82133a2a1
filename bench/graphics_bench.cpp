// The play tick's drawing through the graphics calls (bench/draw_frames.h):
// the dense frame and a typical one, which keeps 15 % of the walls spread
// evenly over the list, filled and outlined.
//
// Beside each frame, in the same run, its lower bound: memset of exactly the
// runs of pixels the frame writes, shape by shape, into the frame's own page
// (the same addresses, so page alignment cannot tell the two apart).
// Counters: frame_us and bound_us, ratio (frame time over its bound), spans
// and pixels (the bound's runs and their length) and the modelled frame time.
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
#include <string>
#include <vector>

#include "bench/draw_frames.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

namespace {

using namespace drawing;

// The bound's stores, kept from the optimiser.
void Bounded(const std::vector<Run>& runs) {
    MemsetRuns(runs);
    benchmark::ClobberMemory();
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Times one frame through the graphics calls, then (untimed by the
// library) its bound, so that both see the same machine load. Each is run
// once untimed first: otherwise each would pay for the branch predictors
// and caches the other left, and the bound would move with the code of the
// frame drawn before it.
void Field(benchmark::State& state, int percent, bool solid) {
    OpenPlayMode();
    const std::vector<Shape> shapes = Frame(percent, true);
    const Bound bound = BoundOf(shapes, solid);
    cleardevice();
    platform::Nanoseconds modelled = 0;
    Clock::duration frames{}, bounds{};
    for (auto _ : state) {
        for (const Shape& s : shapes) Draw(s, solid);
        const platform::Nanoseconds modelledStart = platform::now();
        const auto start = Clock::now();
        for (const Shape& s : shapes) Draw(s, solid);
        benchmark::ClobberMemory();
        const auto drawn = Clock::now();
        modelled += platform::now() - modelledStart;
        state.PauseTiming();
        Bounded(bound.runs);
        const auto boundStart = Clock::now();
        Bounded(bound.runs);
        bounds += Clock::now() - boundStart;
        frames += drawn - start;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = Micros(frames) / n;
    state.counters["bound_us"] = Micros(bounds) / n;
    state.counters["ratio"] = double(frames.count()) / double(bounds.count());
    state.counters["spans"] = double(bound.runs.size());
    state.counters["pixels"] = double(bound.pixels);
    state.counters["modelled_ms"] = double(modelled) / n / 1e6;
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
    cleardevice();
    std::vector<Clock::duration> drawTimes(percents.size()), boundTimes(percents.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < percents.size(); ++i) {
            const auto start = Clock::now();
            for (const Shape& s : frames[i]) Draw(s, true);
            benchmark::ClobberMemory();
            const auto drawn = Clock::now();
            Bounded(bounds[i].runs);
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
