// One whole play tick as PlayTick runs it (both views, radar dots, steering,
// moves, crash tests, pause), radar on, flicker control on, on a quiet arena
// (the first tick of a round) and on a dense one (trails on most edges in
// view). Real CPU per tick, and the tick on the virtual clock as counters:
// modelled_ms with the pause, modelled_draw_ms without it.
#include <benchmark/benchmark.h>

#include "match/round_loop_internal.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "shared/settings.h"

namespace {

// As SetUpRound leaves it.
void QuietArena(MatchState&) {}

// Trails on four edges in five inside the wall, player 1's in the west half,
// player 2's in the east. The riders face each other along row 30, which is
// kept clear between them so that each view shows the other bike.
void DenseArena(MatchState& match) {
    for (int x = firstFieldLine; x < lastWallLine; ++x) {
        for (int y = firstFieldLine; y < lastWallLine; ++y) {
            const EdgeCode trail = x < 30 ? trailOfPlayer1 : trailOfPlayer2;
            const bool inLane = x >= 25 && x < 32;
            const bool clearEast = (x + 2 * y) % 5 == 0 || (inLane && y == 30);
            const bool clearSouth = (2 * x + y) % 5 == 0 || (inLane && (y == 29 || y == 30));
            match.edges[x][y].east = clearEast ? emptyEdge : trail;
            match.edges[x][y].south = clearSouth ? emptyEdge : trail;
        }
    }
    match.riders[1] = Rider{25, 30, east, 3, true, false};
    match.riders[2] = Rider{32, 30, west, 3, true, false};
}

void Tick(benchmark::State& state, void (*arrange)(MatchState&)) {
    platform::NullHost host;
    platform::startMachine(host);
    SetDefaultSettings();
    GameSettings.radarMap = true;
    GameSettings.solidWalls = state.range(0) != 0;
    MatchState start{};
    StartMatch(start);
    SetUpRound(start);
    arrange(start);
    MatchState match{};
    platform::Nanoseconds modelled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match = start;
        state.ResumeTiming();
        const platform::Nanoseconds before = platform::now();
        PlayTick(match);
        modelled = platform::now() - before;
    }
    const double pauseMs = 20.0 * GameSettings.speedStep;
    state.counters["modelled_ms"] = static_cast<double>(modelled) / 1e6;
    state.counters["modelled_draw_ms"] = static_cast<double>(modelled) / 1e6 - pauseMs;
    closegraph();
}

}  // namespace

BENCHMARK_CAPTURE(Tick, quiet, QuietArena)->ArgName("solid")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tick, dense, DenseArena)->ArgName("solid")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
