// The top level's decision for one rider: looking at the arena and putting
// its key into the buffer, as DriveComputerRiders does once a tick. Arenas
// from a round between two top-level riders after 0, 150 and 400 ticks (the
// riders still contest the arena early on, and ride walled apart late).
// Counters: virtual_ns, what the decision adds to the virtual clock (0),
// and free_points, the arena left. Then the same for a bot program.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "match/arena.h"
#include "match/computer_rider.h"
#include "match/round_loop_internal.h"
#include "match/steering.h"
#include "platform/bots/bot_rider.h"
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

// The first seeded round between two top-level riders that lasts `ticks`,
// after them.
bool PlayLongRound(platform::NullHost& host, MatchState& match, int ticks) {
    for (std::uint32_t seed = 3; seed < 100; seed += 2) {
        platform::startMachine(host);
        platform::chooseComputerRider(1, {computerLevels, seed});
        platform::chooseComputerRider(2, {computerLevels, seed + 1});
        match = MatchState{};
        StartComputerRiders(match);
        ResetArena(match.points, match.edges);
        PlaceRiders(match);
        ResetComputerSight(match);
        PlayTicks(match, ticks);
        if (match.riders[1].alive && match.riders[2].alive) return true;
    }
    return false;
}

void TopLevelDecision(benchmark::State& state) {
    platform::NullHost host;
    MatchState match{};
    if (!PlayLongRound(host, match, static_cast<int>(state.range(0)))) {
        return state.SkipWithError("no round lasted that long");
    }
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

// A bot's decision on the same arenas: the tick's line written to the bot,
// its answer read back and its key put into the buffer, for the small and
// the strong example bot (bot 0 and 1).
void BotDecision(benchmark::State& state) {
    platform::NullHost host;
    MatchState match{};
    if (!PlayLongRound(host, match, static_cast<int>(state.range(0)))) {
        return state.SkipWithError("no round lasted that long");
    }
    const char* bots[2] = {"tiny_bot.py", "strong_bot.py"};
    std::string whyNot;
    const std::unique_ptr<platform::BotRider> bot =
        platform::BotRider::start(1, "exec python3 " ZOLT_SOURCE_DIR "/bots/" + std::string(bots[state.range(1)]), whyNot);
    if (!bot) return state.SkipWithError(whyNot.c_str());
    platform::chooseBotRider(1, bot.get());
    MarkPoints(match);
    match.computers[1].level = botLevel;
    match.computers[2].level = 0;
    flushKeys();
    for (auto _ : state) {
        match.computers[1].keyWaiting = false;
        DriveComputerRiders(match);
        state.PauseTiming();
        flushKeys();
        state.ResumeTiming();
    }
    state.counters["gave_up"] = bot->gaveUp();
    platform::chooseBotRider(1, nullptr);
}

}  // namespace

BENCHMARK(TopLevelDecision)->ArgName("tick")->Arg(0)->Arg(150)->Arg(400);
BENCHMARK(BotDecision)->ArgNames({"tick", "bot"})->ArgsProduct({{0, 150, 400}, {0, 1}})->UseRealTime();
