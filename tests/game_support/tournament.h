// Matches between computer riders, and against a plain rider, played by the
// match's own rules and key block without drawing anything: each tick marks
// the points, lets the riders put their keys into the buffer, runs the key
// block, moves and tests for crashes.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "match/match_state.h"

namespace testing_support {

// A contestant: a computer level, 1 and up, or one of these persons.
// The plain rider only avoids the point ahead and, when it is taken, turns to
// a side chosen at random.
constexpr int plainRider = 0;
// Rides straight on and holds down a key that steers nobody, repeating 30
// times a second: five codes a tick at speed 7, more than the key block reads.
constexpr int heldKeyRider = -1;

// Runs after every tick's moves and crash tests, given the riders as they
// were before the tick and as they are now.
using AfterTick = std::function<void(const MatchState& before, const MatchState& after)>;

struct MatchOutcome {
    int winner = 0;  // 1 or 2, 0 when both lost their last bike in one tick
    int rounds = 0;
    int bothCrashed = 0;  // rounds that ended with both riders crashing
    std::uint64_t firstRound = 0;  // a fingerprint of the first round's paths
};

MatchOutcome PlayQuietMatch(int contestant1, int contestant2, std::uint32_t seed, const AfterTick& afterTick = {});

struct PairResult {
    int matches = 0;
    int wins = 0;    // by the first contestant
    int losses = 0;  // to the second
    int rounds = 0;
    int bothCrashed = 0;
    std::set<std::uint64_t> firstRounds;  // the distinct first rounds
    int drawn() const { return matches - wins - losses; }
    double winShare() const { return matches == 0 ? 0.0 : static_cast<double>(wins) / matches; }
    double drawnShare() const { return matches == 0 ? 0.0 : static_cast<double>(drawn()) / matches; }
    double bothCrashedShare() const { return rounds == 0 ? 0.0 : static_cast<double>(bothCrashed) / rounds; }
};

// `matches` matches, seeded firstSeed, firstSeed + 1 and on, the two sides
// swapped in every other match so that neither keeps the top rider's start.
PairResult PlayPair(int contestant, int opponent, int matches, std::uint32_t firstSeed,
                    const AfterTick& afterTick = {});

std::string ContestantName(int contestant);

}  // namespace testing_support
