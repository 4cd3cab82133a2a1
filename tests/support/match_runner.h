// Helpers for tests of the match: one round played with the match's own
// set-up, countdown and tick on a fresh machine, with keys or placements
// injected between ticks, and the graphics calls it made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/match_state.h"
#include "platform/graphics_recorder.h"
#include "platform/machine.h"

namespace testing_support {

// Keystrokes as the keyboard buffers them: {'a'}, or {0, 75} for cursor left.
using Keys = std::vector<platform::Keystroke>;
void PushKeys(const Keys& keys);

// Runs before tick `tick` (counted from 1) and may push keys or move riders.
using BeforeTick = std::function<void(int tick, MatchState& match)>;

struct RoundRun {
    MatchState match;
    int ticks = 0;                                   // ticks played, the crash tick included
    std::vector<platform::GraphicsCall> setUpCalls;  // graphics calls of the set-up
    std::vector<std::vector<platform::GraphicsCall>> tickCalls;  // per tick, from tick 1
};

// A fresh machine with the current GameSettings: the match start, one set-up
// and countdown, then ticks until a rider crashes or `maxTicks` have run.
RoundRun PlayTestRound(const BeforeTick& beforeTick = {}, int maxTicks = 100);

// The calls with one of `names`, in their order.
std::vector<platform::GraphicsCall> CallsNamed(const std::vector<platform::GraphicsCall>& calls,
                                               const std::vector<std::string>& names);

}  // namespace testing_support
