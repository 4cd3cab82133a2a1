// Rounds of a match played with the match's own set-up, countdown and tick,
// with keys or placements injected between ticks: one driver for the round
// tests and the soak.
#pragma once

#include <functional>
#include <vector>

#include "match/match_state.h"
#include "platform/graphics/graphics_recorder.h"
#include "platform/machine/host.h"

namespace testing_support {

// Keystrokes as the keyboard buffers them: {'a'}, or {0, 75} for cursor left.
using Keys = std::vector<platform::Keystroke>;
void PushKeys(const Keys& keys);

// Runs before tick `tick` (counted from 1) and may push keys or move riders.
using BeforeTick = std::function<void(int tick, MatchState& match)>;
// Runs after each tick; false stops the round there.
using AfterTick = std::function<bool(int tick, const MatchState& match)>;

// One round on the open play mode: SetUpRound, Countdown, then ticks until a
// rider crashes or `afterTick` says stop. Returns the ticks played. The
// round end is the caller's.
int PlayRoundTicks(MatchState& match, const BeforeTick& beforeTick, const AfterTick& afterTick);

struct RoundRun {
    MatchState match;
    int ticks = 0;                                   // ticks played, the crash tick included
    std::vector<platform::GraphicsCall> setUpCalls;  // graphics calls of the set-up and countdown
    std::vector<std::vector<platform::GraphicsCall>> tickCalls;  // per tick, from tick 1
};

// A fresh machine with the current GameSettings: the match start, one round
// until a rider crashes or `maxTicks` have run, and its graphics calls.
RoundRun PlayTestRound(const BeforeTick& beforeTick = {}, int maxTicks = 100);

}  // namespace testing_support
