// The drawing benchmark's frames (bench/draw_frames.h) timed without Google
// Benchmark, which the browser build lacks: built natively and to
// WebAssembly for node, so that the two can be compared on one machine.
// Prints, for each frame, the median over rounds of its time through the
// graphics calls and of its memset bound, each round drawing both.
// Usage: zolt_draw_timing [ROUNDS], in a directory that holds bgi/.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/draw_frames.h"
#include "platform/machine/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timing {
    const char* name;
    int percent;
    bool solid;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    drawing::OpenPlayMode();
    unsigned checksum = 0;
    const Timing timings[] = {{"DenseFilled", 100, true},
                              {"DenseOutlined", 100, false},
                              {"TypicalFilled", 15, true},
                              {"TypicalOutlined", 15, false}};
    for (const Timing& t : timings) {
        const std::vector<drawing::Shape> shapes = drawing::Frame(t.percent, true);
        const drawing::Bound bound = drawing::BoundOf(shapes, t.solid);
        std::vector<double> frameUs, boundUs;
        // Each run once untimed first, as the benchmark does.
        for (int round = 0; round < rounds; ++round) {
            for (const drawing::Shape& s : shapes) drawing::Draw(s, t.solid);
            const auto start = Clock::now();
            for (const drawing::Shape& s : shapes) drawing::Draw(s, t.solid);
            const auto drawn = Clock::now();
            drawing::MemsetRuns(bound.runs);
            const auto boundStart = Clock::now();
            drawing::MemsetRuns(bound.runs);
            const auto bounded = Clock::now();
            checksum += platform::pagePicture(0).pixels[static_cast<std::size_t>(round) % (640 * 200)];
            frameUs.push_back(std::chrono::duration<double, std::micro>(drawn - start).count());
            boundUs.push_back(std::chrono::duration<double, std::micro>(bounded - boundStart).count());
        }
        const double frame = Median(frameUs), memsetBound = Median(boundUs);
        std::printf("%-16s frame %8.2f us  bound %7.2f us  ratio %5.2f\n", t.name, frame, memsetBound,
                    frame / memsetBound);
    }
    std::printf("(checksum %u)\n", checksum);
}
