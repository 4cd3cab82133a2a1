// One whole play tick as PlayTick runs it (both views, radar dots, steering,
// moves, crash tests, pause), radar on, flicker control on, on a quiet arena
// (the first tick of a round) and on a dense one (trails on most edges in
// view). Real CPU per tick, and the tick on the virtual clock as counters:
// modelled_ms with the pause, modelled_draw_ms without it.
#include <benchmark/benchmark.h>

#include "match/round_loop_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "shared/settings.h"
#include "tests/game_support/dense_arena.h"

namespace {

// As SetUpRound leaves it.
void QuietArena(MatchState&) {}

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
BENCHMARK_CAPTURE(Tick, dense, testing_support::LayDenseArena)->ArgName("solid")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
