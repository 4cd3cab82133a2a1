// The two view passes of one tick on a crowded arena: real CPU time per tick,
// and the modelled drawing time of the same tick as counter modelled_ms.
#include <benchmark/benchmark.h>

#include "match/arena.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "shared/settings.h"
#include "view/view_pass.h"

namespace {

// Trails on four edges in five inside the wall, and both bikes marked
// where the riders below would have them.
void FillDensely(EdgeGrid& edges) {
    for (int x = firstFieldLine; x < lastWallLine; ++x) {
        for (int y = firstFieldLine; y < lastWallLine; ++y) {
            const bool empty = (7 * x + 3 * y) % 5 == 0;
            const EdgeCode trail = (x + y) % 2 ? trailOfPlayer1 : trailOfPlayer2;
            edges[x][y] = {empty ? emptyEdge : trail, (5 * x + y) % 5 == 0 ? emptyEdge : trail};
        }
    }
    EdgeAhead(edges, 25, 30, east) = bikeOfPlayer1;
    EdgeAhead(edges, 35, 30, west) = bikeOfPlayer2;
}

void BothRiderViews(benchmark::State& state) {
    platform::NullHost host;
    platform::startMachine(host);
    initgraph(vgaDriver, vgaLowMode, "bgi");
    SetDefaultSettings();
    GameSettings.solidWalls = state.range(0) != 0;
    PointGrid points;
    EdgeGrid edges;
    ResetArena(points, edges);
    FillDensely(edges);
    platform::Nanoseconds modelled = 0;
    for (auto _ : state) {
        const platform::Nanoseconds before = platform::now();
        DrawRiderView(edges, 1, east, 25, 30);
        DrawRiderView(edges, 2, west, 35, 30);
        modelled = platform::now() - before;
    }
    state.counters["modelled_ms"] = static_cast<double>(modelled) / 1e6;
    closegraph();
}

}  // namespace

BENCHMARK(BothRiderViews)->ArgName("solid")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
