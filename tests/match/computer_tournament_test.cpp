// Tournaments: each level beats the one below, the top level crushes the
// plain rider, and the lowest stays beatable. ZOLT_TOURNAMENT_MATCHES sets the
// matches per pair (60 unless set). Every match is seeded, so a result never
// changes from run to run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/machine/computer_riders.h"
#include "tests/game_support/tournament.h"

namespace {

using testing_support::PairResult;
using testing_support::plainRider;

int MatchesPerPair() {
    const char* text = std::getenv("ZOLT_TOURNAMENT_MATCHES");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 60;
}

PairResult Play(int contestant, int opponent) {
    const PairResult result = testing_support::PlayPair(contestant, opponent, MatchesPerPair());
    std::printf("%-12s against %-12s won %4d lost %4d drawn %4d of %4d  (%.1f %%)\n",
                testing_support::ContestantName(contestant).c_str(),
                testing_support::ContestantName(opponent).c_str(), result.wins, result.losses,
                result.matches - result.wins - result.losses, result.matches, 100.0 * result.winShare());
    return result;
}

TEST(ComputerTournament, EachLevelBeatsTheOneBelow) {
    for (int level = 2; level <= computerLevels; ++level) {
        EXPECT_GT(Play(level, level - 1).winShare(), 0.5) << "level " << level;
    }
}

TEST(ComputerTournament, TopLevelBeatsThePlainRider) {
    EXPECT_GE(Play(computerLevels, plainRider).winShare(), 0.95);
}

TEST(ComputerTournament, LowestLevelStaysBeatable) {
    const double share = Play(1, plainRider).winShare();
    EXPECT_GE(share, 0.30);
    EXPECT_LE(share, 0.70);
}

}  // namespace
