// The top level's decision for one rider: looking at the arena and putting
// its key into the buffer, as DriveComputerRiders does once a tick. Arenas
// from a round between two top-level riders after 0, 150 and 400 ticks (the
// riders still contest the arena early on, and ride walled apart late).
// Counters: virtual_ns, what the decision adds to the virtual clock (0),
// and apart, 1 when the riders are walled apart.
#include <benchmark/benchmark.h>

#include "match/arena.h"
#include "match/computer_rider.h"
#include "match/round_loop_internal.h"
#include "match/steering.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"

namespace {

void PlayTicks(MatchState& match, int ticks) {
    for (int tick = 0; tick < ticks && match.riders[1].alive && match.riders[2].alive; ++tick) {
        MarkPoints(match);
        DriveComputerRiders(match);
        ReadSteeringKeys(match);
        MoveRidersAndTestForCrashes(match);
        waitMilliseconds(0);
    }
}

void TopLevelDecision(benchmark::State& state) {
    platform::NullHost host;
    platform::startMachine(host);
    platform::chooseComputerRider(1, {computerLevels, 3});
    platform::chooseComputerRider(2, {computerLevels, 4});
    MatchState match{};
    StartComputerRiders(match);
    ResetArena(match.points, match.edges);
    PlaceRiders(match);
    ResetComputerSight(match);
    PlayTicks(match, static_cast<int>(state.range(0)));
    if (!match.riders[1].alive || !match.riders[2].alive) return state.SkipWithError("the round ended early");
    MarkPoints(match);
    match.computers[2].level = 0;  // only player 1 decides
    flushKeys();
    platform::Nanoseconds added = 0;
    for (auto _ : state) {
        match.computers[1].keyWaiting = false;
        const platform::Nanoseconds before = platform::now();
        DriveComputerRiders(match);
        added = platform::now() - before;
        state.PauseTiming();
        flushKeys();
        state.ResumeTiming();
    }
    state.counters["virtual_ns"] = static_cast<double>(added);
    int reachable = 0;
    for (int x = firstFieldLine; x <= lastFieldLine; ++x) {
        for (int y = firstFieldLine; y <= lastFieldLine; ++y) {
            reachable += match.points[x][y] == 0;
        }
    }
    state.counters["free_points"] = reachable;
}

}  // namespace

BENCHMARK(TopLevelDecision)->ArgName("tick")->Arg(0)->Arg(150)->Arg(400);
