// Quiet matches: the rules of the tick without its pictures.
#include "tests/game_support/tournament.h"

#include "match/arena.h"
#include "match/computer_levels.h"
#include "match/computer_rider.h"
#include "match/round_loop_internal.h"
#include "match/steering.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"

namespace testing_support {

namespace {

// A round cannot outlast the field: every tick visits a new point of 39 x 39.
constexpr int tickLimit = 39 * 39 + 1;

// A linear congruential step, wrapping at 32 bits. The upper half is returned because the lowest
// bits of such a generator repeat quickly, and the caller takes the result modulo 2.
std::uint32_t NextRandom(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

// The wall tests come first, so `points` is read only for places strictly inside the wall lines.
bool Taken(const MatchState& match, int x, int y) {
    return x <= firstWallLine || x >= lastWallLine || y <= firstWallLine || y >= lastWallLine ||
           match.points[x][y] != 0;
}

// The heading indexes both tables: 0 looks at y - 1, 1 at x + 1, 2 at y + 1 and 3 at x - 1.
bool TakenAhead(const MatchState& match, const Rider& rider, Direction heading) {
    constexpr int dx[4] = {0, 1, 0, -1};
    constexpr int dy[4] = {-1, 0, 1, 0};
    return Taken(match, rider.x + dx[heading], rider.y + dy[heading]);
}

// Keys as a person types them, before the computer riders add theirs.
void PlainRiderKeys(const MatchState& match, int player, std::uint32_t& random) {
    const Rider& rider = match.riders[player];
    if (!TakenAhead(match, rider, rider.heading)) {
        return;
    }
    const bool leftFree = !TakenAhead(match, rider, TurnLeft(rider.heading));
    const bool rightFree = !TakenAhead(match, rider, TurnRight(rider.heading));
    // When both sides are free or both taken, a random bit picks the turn; otherwise the free side
    // wins. The generator advances only in the tied case.
    const bool left = leftFree == rightFree ? NextRandom(random) % 2 == 0 : leftFree;
    const std::uint8_t code = player == 1 ? (left ? 'a' : 'd') : (left ? '4' : '6');
    platform::pushKeystroke(platform::Keystroke{code, 0});
}

void HeldKeyRiderKeys() {
    for (int i = 0; i < 5; ++i) {
        platform::pushKeystroke(platform::Keystroke{'x', 0});
    }
}

// Plays one round without drawing, then takes the lives it cost. `plainRandom` and `outcome`
// belong to the match and carry on from round to round.
void PlayQuietRound(MatchState& match, const int contestants[3], std::uint32_t& plainRandom,
                    const AfterTick& afterTick, MatchOutcome& outcome) {
    // Drops keys left over from the previous round, which would otherwise steer this one.
    flushKeys();
    ResetArena(match.points, match.edges);
    PlaceRiders(match);
    ResetComputerSight(match);
    for (int tick = 0; tick < tickLimit && match.riders[1].alive && match.riders[2].alive; ++tick) {
        // Copied before the tick changes anything, so `afterTick` can compare both states.
        const MatchState before = match;
        MarkPoints(match);
        for (int player = 1; player <= 2; ++player) {
            if (contestants[player] == plainRider) {
                PlainRiderKeys(match, player, plainRandom);
            } else if (contestants[player] == heldKeyRider) {
                HeldKeyRiderKeys();
            }
        }
        DriveComputerRiders(match);
        ReadSteeringKeys(match);
        MoveRidersAndTestForCrashes(match);
        if (afterTick) {
            afterTick(before, match);
        }
        if (outcome.rounds == 0) {
            for (const Rider& rider : {match.riders[1], match.riders[2]}) {
                // Folds both positions after each tick of the first round into one number, so
                // matches that open alike give the same value. The multiplication makes the order
                // count; a rider on (30, 30) adds 30 * 64 + 30 = 1950.
                outcome.firstRound = outcome.firstRound * 1099511628211u + rider.x * 64u + rider.y;
            }
        }
        // The tick's pause: without a call between them, a second empty
        // poll of the keyboard would wait for a key.
        waitMilliseconds(0);
    }
    // Each crashed rider loses a life, so a double crash costs both one; a round stopped by the
    // tick limit costs none.
    for (int player = 1; player <= 2; ++player) {
        if (!match.riders[player].alive) {
            --match.riders[player].lives;
        }
    }
    ++outcome.rounds;
    outcome.bothCrashed += !match.riders[1].alive && !match.riders[2].alive;
}

}  // namespace

// Plays rounds until a rider has no lives left. Contestants above 0 are handed to the machine as
// computer riders; the plain and held-key riders get their keys in PlayQuietRound.
MatchOutcome PlayQuietMatch(int contestant1, int contestant2, std::uint32_t seed, const AfterTick& afterTick) {
    platform::NullHost host;
    platform::startMachine(host);
    const int contestants[3] = {0, contestant1, contestant2};
    for (int player = 1; player <= 2; ++player) {
        if (contestants[player] > 0) {
            // Gives every rider its own seed, also across consecutive matches: match seed 5 yields
            // 11 and 12, seed 6 yields 13 and 14.
            platform::chooseComputerRider(player, {contestants[player], seed * 2 + static_cast<std::uint32_t>(player)});
        }
    }
    MatchState match{};
    match.riders[1].lives = 3;
    match.riders[2].lives = 3;
    StartComputerRiders(match);
    std::uint32_t plainRandom = seed;
    MatchOutcome outcome;
    while (match.riders[1].lives != 0 && match.riders[2].lives != 0) {
        PlayQuietRound(match, contestants, plainRandom, afterTick, outcome);
    }
    // Stays 0 when both riders lose their last life in the same round.
    outcome.winner = match.riders[1].lives != 0 ? 1 : match.riders[2].lives != 0 ? 2 : 0;
    return outcome;
}

// Swaps the sides on every odd match so that neither contestant keeps one side, and gives each
// match the next seed, which makes a pairing repeatable from `firstSeed`.
PairResult PlayPair(int contestant, int opponent, int matches, std::uint32_t firstSeed, const AfterTick& afterTick) {
    PairResult result;
    for (int i = 0; i < matches; ++i) {
        const bool swapped = i % 2 == 1;
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(i);
        const MatchOutcome outcome =
            swapped ? PlayQuietMatch(opponent, contestant, seed, afterTick)
                    : PlayQuietMatch(contestant, opponent, seed, afterTick);
        const int winner = outcome.winner;
        ++result.matches;
        result.rounds += outcome.rounds;
        result.bothCrashed += outcome.bothCrashed;
        result.firstRounds.insert(outcome.firstRound);
        // In a swapped match the contestant rides as player 2. A draw counts as neither win nor
        // loss, so the two may add up to less than `matches`.
        if (winner == (swapped ? 2 : 1)) {
            ++result.wins;
        } else if (winner != 0) {
            ++result.losses;
        }
    }
    return result;
}

std::string ContestantName(int contestant) {
    if (contestant == plainRider) {
        return "plain rider";
    }
    // Levels count from 1 and the table from 0, so level 1 reads entry 0; both special riders are
    // ruled out before the lookup.
    return contestant == heldKeyRider ? "held key" : computerLevelNames[contestant - 1].name;
}

}  // namespace testing_support
