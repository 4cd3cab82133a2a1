// Tournaments: each level beats the one below, the top level crushes the
// plain rider and a person holding a key, the lowest stays beatable, the
// upper levels play real rounds against each other instead of riding
// head-on, and no two matches of a pair look alike. The seeds are drawn
// anew in every run and printed (ZOLT_TOURNAMENT_SEED plays a run again),
// so the bounds must hold for any seeds: each pair plays enough matches that
// they do with high probability. ZOLT_TOURNAMENT_MATCHES sets the matches
// of every pair.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "match/arena_search.h"
#include "platform/machine/computer_riders.h"
#include "tests/game_support/tournament.h"

namespace {

using testing_support::heldKeyRider;
using testing_support::PairResult;
using testing_support::plainRider;

// The top level thinks longest: its pairs play fewer matches, where their
// margins are wide.
int MatchesFor(int contestant, int opponent) {
    const char* text = std::getenv("ZOLT_TOURNAMENT_MATCHES");
    if (text != nullptr && std::atoi(text) > 0) {
        return std::atoi(text);
    }
    const int topLevels = (contestant == computerLevels) + (opponent == computerLevels);
    return topLevels == 2 ? 20 : topLevels == 1 ? 40 : 400;
}

std::uint32_t FirstSeed() {
    static const std::uint32_t seed = [] {
        const char* text = std::getenv("ZOLT_TOURNAMENT_SEED");
        const std::uint32_t drawn =
            text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : std::random_device{}();
        std::printf("seeds from %u (ZOLT_TOURNAMENT_SEED=%u plays them again)\n", drawn, drawn);
        return drawn;
    }();
    return seed;
}

PairResult Play(int contestant, int opponent, const testing_support::AfterTick& afterTick = {}) {
    const PairResult result =
        testing_support::PlayPair(contestant, opponent, MatchesFor(contestant, opponent), FirstSeed(), afterTick);
    std::printf("| %-11s | %-11s | %4d | %4d | %4d | %4d | %5.1f %% | %5.1f %% | %4zu |\n",
                testing_support::ContestantName(contestant).c_str(),
                testing_support::ContestantName(opponent).c_str(), result.matches, result.wins, result.losses,
                result.drawn(), 100.0 * result.winShare(), 100.0 * result.bothCrashedShare(),
                result.firstRounds.size());
    return result;
}

class ComputerTournament : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::printf("| rider | against | matches | won | lost | drawn | won | rounds both crashed | distinct first rounds |\n"
                    "|---|---|---|---|---|---|---|---|---|\n");
    }
};

// Rounds decided after the riders were walled apart: the points the rider
// that crashed rode from then on, of those it could still reach.
struct WalledApartFill {
    bool apart = false;
    int reachable[3] = {0, 0, 0};
    int ridden = 0;
    long reachableInAll = 0;
    long riddenInAll = 0;
    int rounds = 0;

    void Tick(const MatchState&, const MatchState& after) {
        const bool alive1 = after.riders[1].alive;
        const bool alive2 = after.riders[2].alive;
        if (!alive1 || !alive2) {
            if (apart && alive1 != alive2) {
                reachableInAll += reachable[alive1 ? 2 : 1];
                riddenInAll += ridden;
                ++rounds;
            }
            apart = false;
            return;
        }
        if (apart) {
            ++ridden;
            return;
        }
        OpenPoints open;
        for (int x = 0; x < latticeSize; ++x) {
            for (int y = 0; y < latticeSize; ++y) {
                const bool inField =
                    x >= firstFieldLine && x <= lastFieldLine && y >= firstFieldLine && y <= lastFieldLine;
                open[x * latticeSize + y] = inField && after.points[x][y] == 0;
            }
        }
        int at[3] = {0, 0, 0};
        for (int player = 1; player <= 2; ++player) {
            at[player] = after.riders[player].x * latticeSize + after.riders[player].y;
            open[at[player]] = 0;
        }
        if (!TerritoryBetween(open, at[1], at[2], false).touching) {
            apart = true;
            ridden = 0;
            for (int player = 1; player <= 2; ++player) reachable[player] = RoomFrom(open, at[player]);
        }
    }
    double Share() const { return reachableInAll == 0 ? 1.0 : static_cast<double>(riddenInAll) / reachableInAll; }
};

// Distinct first rounds, scaled to 120 matches for a shorter tournament.
void ExpectVariety(const PairResult& result) {
    EXPECT_GE(static_cast<double>(result.firstRounds.size()), 0.5 * result.matches);
}

TEST_F(ComputerTournament, EachLevelBeatsTheOneBelow) {
    for (int level = 2; level <= computerLevels; ++level) {
        const PairResult result = Play(level, level - 1);
        EXPECT_GE(result.winShare(), 0.6) << "level " << level;
        ExpectVariety(result);
        if (level == computerLevels) {
            EXPECT_LE(result.bothCrashedShare(), 0.10);
        }
    }
}

TEST_F(ComputerTournament, UpperLevelsPlayRealRoundsAgainstThemselves) {
    for (int level = computerLevels - 1; level <= computerLevels; ++level) {
        WalledApartFill fill;
        const PairResult result = Play(level, level, [&](const MatchState& before, const MatchState& after) {
            fill.Tick(before, after);
        });
        EXPECT_LE(result.drawnShare(), 0.20) << "level " << level;
        ExpectVariety(result);
        std::printf("level %d, once walled apart, rode %.1f %% of the points it could reach (%d rounds)\n", level,
                    100.0 * fill.Share(), fill.rounds);
        if (level == computerLevels) {
            EXPECT_GE(fill.Share(), 0.93);
        }
    }
}

TEST_F(ComputerTournament, TopLevelBeatsThePlainRider) {
    const PairResult result = Play(computerLevels, plainRider);
    EXPECT_GE(result.winShare(), 0.95);
    ExpectVariety(result);
}

TEST_F(ComputerTournament, TopLevelBeatsAPersonHoldingAKey) {
    EXPECT_GE(Play(computerLevels, heldKeyRider).winShare(), 0.95);
}

TEST_F(ComputerTournament, LowestLevelStaysBeatable) {
    const double share = Play(1, plainRider).winShare();
    EXPECT_GE(share, 0.30);
    EXPECT_LE(share, 0.70);
}

}  // namespace
