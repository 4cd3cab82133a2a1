// The two view passes of one tick on a crowded arena: real CPU time per tick,
// and the modelled drawing time of the same tick as counter modelled_ms.
#include <benchmark/benchmark.h>

#include "match/arena.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "shared/settings.h"
#include "tests/game_support/dense_arena.h"
#include "view/view_pass.h"

namespace {

// Both bikes on the edges ahead of them, as PlayTick has them while the
// views are drawn.
void MarkBikes(MatchState& match) {
    for (std::uint8_t player = 1; player <= 2; ++player) {
        const Rider& rider = match.riders[player];
        EdgeAhead(match.edges, rider.x, rider.y, rider.heading) = player == 1 ? bikeOfPlayer1 : bikeOfPlayer2;
    }
}

void BothRiderViews(benchmark::State& state) {
    platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
    SetDefaultSettings();
    GameSettings.solidWalls = state.range(0) != 0;
    MatchState match{};
    ResetArena(match.points, match.edges);
    testing_support::LayDenseArena(match);
    MarkBikes(match);
    const Rider& rider1 = match.riders[1];
    const Rider& rider2 = match.riders[2];
    platform::Nanoseconds modelled = 0;
    for (auto _ : state) {
        const platform::Nanoseconds before = platform::now();
        DrawRiderView(match.edges, 1, rider1.heading, rider1.x, rider1.y);
        DrawRiderView(match.edges, 2, rider2.heading, rider2.x, rider2.y);
        modelled = platform::now() - before;
    }
    state.counters["modelled_ms"] = static_cast<double>(modelled) / 1e6;
    closegraph();
}

}  // namespace

BENCHMARK(BothRiderViews)->ArgName("solid")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
