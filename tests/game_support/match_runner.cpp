/*
 * Plays single rounds with hooks around every tick and keeps the graphics calls they make.
 * PlayRoundTicks drives the set-up, countdown and ticks on a machine that is already running;
 * PlayTestRound starts one and passes it hooks that sort the recorder's calls by tick.
 */
#include "tests/game_support/match_runner.h"

#include <gtest/gtest.h>

#include "match/round_loop_internal.h"
#include "platform/machine/machine.h"

namespace testing_support {

void PushKeys(const Keys& keys) {
    for (const platform::Keystroke& key : keys) platform::pushKeystroke(key);
}

int PlayRoundTicks(MatchState& match, const BeforeTick& beforeTick, const AfterTick& afterTick) {
    SetUpRound(match);
    Countdown();
    int ticks = 0;
    while (match.riders[1].alive && match.riders[2].alive) {
        ++ticks;
        if (beforeTick) beforeTick(ticks, match);
        PlayTick(match);
        if (afterTick && !afterTick(ticks, match)) break;
    }
    return ticks;
}

RoundRun PlayTestRound(const BeforeTick& beforeTick, int maxTicks) {
    RoundRun run{};
    platform::NullHost host;
    const int exitCode = platform::runProgram(host, [&] {
        StartMatch(run.match);
        platform::GraphicsRecorder recorder;
        const auto recordSetUp = [&](int tick, MatchState& match) {
            // At tick 1 the recorder still holds what the set-up and countdown drew; clearing it
            // after the caller's hook leaves only PlayTick's calls for recordTick.
            if (tick == 1) run.setUpCalls = recorder.calls();
            if (beforeTick) beforeTick(tick, match);
            recorder.clear();
        };
        const auto recordTick = [&](int tick, const MatchState&) {
            run.tickCalls.push_back(recorder.calls());
            // Tick `maxTicks` is itself recorded before the round stops.
            return tick < maxTicks;
        };
        run.ticks = PlayRoundTicks(run.match, recordSetUp, recordTick);
    });
    EXPECT_EQ(exitCode, 0) << "the round stopped the program";
    return run;
}

}  // namespace testing_support
