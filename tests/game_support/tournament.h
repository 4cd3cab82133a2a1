// Matches between computer riders, and against a plain rider, played by the
// match's own rules and key block without drawing anything: each tick marks
// the points, lets the riders put their keys into the buffer, runs the key
// block, moves and tests for crashes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "match/match_state.h"

namespace testing_support {

// A contestant: a computer level, 1 and up, or the plain rider: a person
// who only avoids the point ahead and, when it is taken, turns to a side
// chosen at random.
constexpr int plainRider = 0;

// Runs after every tick's moves and crash tests, given the riders as they
// were before the tick and as they are now.
using AfterTick = std::function<void(const MatchState& before, const MatchState& after)>;

// 1 or 2 for the winner, 0 when both lost their last bike in one tick.
int PlayQuietMatch(int contestant1, int contestant2, std::uint32_t seed, const AfterTick& afterTick = {});

struct PairResult {
    int matches = 0;
    int wins = 0;    // by the first contestant
    int losses = 0;  // to the second
    double winShare() const { return matches == 0 ? 0.0 : static_cast<double>(wins) / matches; }
};

// `matches` matches, each with other seeds, the two sides swapped in every
// other match so that neither keeps the top rider's start.
PairResult PlayPair(int contestant, int opponent, int matches);

std::string ContestantName(int contestant);

}  // namespace testing_support
