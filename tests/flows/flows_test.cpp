// The program as a person goes through it, played by the real headless runner
// from committed scripts and judged by what it shows and sounds: every shot
// against its golden picture, the trace against its golden trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "platform/graphics/graphics.h"
#include "tests/support/golden.h"
#include "tests/support/script_run.h"

namespace {

using testing_support::MatchesGolden;
using testing_support::MatchesGoldenTrace;
using testing_support::ScriptRun;

ScriptRun Play(const std::string& script) {
    return testing_support::RunScript(std::filesystem::path(ZOLT_FLOW_SCRIPTS) / (script + ".txt"));
}

// The golden picture of each shot, by shot name; shots of the same screen
// share one golden.
using ShotGoldens = std::map<std::string, std::string>;

// Plays `script`; its trace must match the golden SCRIPT.trace and every shot the
// golden named for it.
ScriptRun PlayAgainstGoldens(const std::string& script, const ShotGoldens& goldens) {
    const ScriptRun run = Play(script);
    EXPECT_TRUE(MatchesGoldenTrace(run.traceLines, script));
    for (const auto& [shot, picture] : run.shots) {
        const auto golden = goldens.find(shot);
        if (golden == goldens.end()) {
            ADD_FAILURE() << "shot " << shot << " of " << script << " has no golden";
        } else {
            EXPECT_TRUE(MatchesGolden(picture, golden->second)) << "shot " << shot << " of " << script;
        }
    }
    EXPECT_EQ(run.shots.size(), goldens.size()) << "shots of " << script;
    return run;
}

// Every title starts its falling tone at 256 Hz.
int TitlesDrawn(const ScriptRun& run) {
    int titles = 0;
    for (const auto& tone : run.events("tone")) titles += tone.value == "256";
    return titles;
}

// From the countdown's last beep to the first explosion tone.
double RoundLength(const ScriptRun& run) {
    const double lastBeep = run.timeOf("tone", "512");
    for (const auto& tone : run.events("tone")) {
        if (tone.ms > lastBeep) return tone.ms - lastBeep;
    }
    return -1;
}

int ExplosionTones(const ScriptRun& run) {
    const double lastBeep = run.timeOf("tone", "512");
    int tones = 0;
    for (const auto& tone : run.events("tone")) tones += tone.ms > lastBeep;
    return tones;
}

TEST(Flows, MenuKeysRedrawOpenAndQuit) {
    const ScriptRun run = PlayAgainstGoldens(
        "menu_keys",
        {{"title", "title"}, {"title_again", "title"}, {"options", "options"}, {"instructions", "instructions"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.trace.back().event, "exit");
    EXPECT_EQ(run.trace.back().value, "0");
    // x, PgDn and PgUp each redraw the title; options and instructions
    // return to it: six titles in all.
    EXPECT_EQ(TitlesDrawn(run), 6);
}

struct Ending {
    const char* script;
    const char* roundEnd;    // golden of the first round's end
    const char* gameOver;    // golden of the game-over screen
    const char* titleAfter;  // golden of the title with the counters after the match
};

// Test names show the script.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.script; }

class MatchEndings : public testing::TestWithParam<Ending> {};

TEST_P(MatchEndings, NameTheWinnerAndCountTheGame) {
    const Ending ending = GetParam();
    const std::string script = ending.script;
    const ScriptRun run = PlayAgainstGoldens(script, {{"title_before", "title"},
                                                      {"round1_end", ending.roundEnd},
                                                      {"game_over", ending.gameOver},
                                                      {"title_after", ending.titleAfter}});
    EXPECT_EQ(run.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Flows, MatchEndings,
                         testing::Values(Ending{"player1_wins", "player2_into_the_wall", "game_over_player1_won", "title_won_by_1"},
                                         Ending{"player2_wins", "player1_into_the_wall", "game_over_player2_won", "title_won_by_2"},
                                         Ending{"both_lose", "head_on_round_end", "game_over_both_lose", "title"},
                                         Ending{"against_computer", "against_computer_round_end", "game_over_player2_won",
                                                "title_won_by_2"}),
                         [](const auto& test) { return std::string(test.param.script); });

// Prompts answered by the program; the same match, and so the same trace,
// every time.
TEST(Flows, ComputerRidersPlayAMatchToItsEnd) {
    const ScriptRun run = PlayAgainstGoldens("computers_only", {{"title_before", "title"}, {"title_after", "title_won_by_1"}});
    EXPECT_EQ(run.exitStatus, 0);
}

// A whole match against the small example bot, to its game-over screen and
// the title that counts its win; its errors, if any, go to standard error.
TEST(Flows, ABotPlaysAMatchToItsEnd) {
    const ScriptRun run = testing_support::RunScript(std::filesystem::path(ZOLT_FLOW_SCRIPTS) / "against_bot.txt",
                                                     "--bot '2:python3 " ZOLT_SOURCE_DIR "/bots/tiny_bot.py'");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(MatchesGolden(run.shot("game_over"), "game_over_player2_won"));
    EXPECT_TRUE(MatchesGolden(run.shot("title_after"), "title_won_by_2"));
}

// Player 2's window, the person's, from its frame's inside.
bool SameWindow2(const platform::Frame& a, const platform::Frame& b) {
    for (int y = 132; y <= 198; ++y) {
        for (int x = 160; x <= 480; ++x) {
            if (a.at(x, y) != b.at(x, y)) return false;
        }
    }
    return true;
}

// The person's window at the crash: the same ride, the same explosion,
// whoever rides player 1. (A computer's key takes one of the two codes a key
// block reads, so in a tick the computer turns, a person's second code
// waiting is read a tick later; these riders do not turn while the person's
// keys wait.)
TEST(Flows, TheComputerBesideAPersonLeavesThePersonsRideAsItWas) {
    const ScriptRun alone = PlayAgainstGoldens("person_rides_alone", {{"round_end", "person_rides_alone_round_end"}});
    const std::string script = std::string(ZOLT_FLOW_SCRIPTS) + "/person_rides_alone.txt";
    for (const char* computer : {"1:1", "1:3", "1:5:3"}) {
        const ScriptRun beside = testing_support::RunScript(script, std::string("--computer ") + computer);
        EXPECT_TRUE(SameWindow2(alone.shot("round_end"), beside.shot("round_end"))) << computer;
    }
}

TEST(Flows, ClearScoresZeroesTheCounters) {
    PlayAgainstGoldens("clear_scores",
                       {{"title_before", "title"}, {"title_won", "title_won_by_2"}, {"title_cleared", "title"}});
}

TEST(Flows, WallOneStepAheadFillsTheWindowFromRow3To63) {
    const ScriptRun run = PlayAgainstGoldens("wall_ahead", {{"wall_ahead", "wall_ahead"}});
    const platform::Frame& frame = run.shot("wall_ahead");
    // Window 1 starts at screen row 1: its rows 3..63 are screen rows 4..64.
    for (int y = 1; y <= 67; ++y) {
        for (int x = 160; x <= 480; ++x) {
            ASSERT_EQ(frame.at(x, y), y >= 4 && y <= 64 ? lightGrey : black) << x << "," << y;
        }
    }
}

// Both riders crash head-on after 15 ticks: both windows explode, the
// replay shows both trails and player 2's light-red ring lies on top.
TEST(Flows, RoundEndShowsExplosionsReplayAndRing) {
    PlayAgainstGoldens("round_default", {{"mid_round", "default_round_mid"}, {"round_end", "head_on_round_end"}});
}

TEST(Flows, SpeedSetsThePauseOfEveryTick) {
    // 15 ticks to the head-on crash; the default pauses 60 ms a tick.
    const double slow = RoundLength(Play("round_default"));
    const ScriptRun fast =
        PlayAgainstGoldens("round_fastest", {{"mid_round", "round_fastest_mid_round"}, {"round_end", "head_on_round_end"}});
    EXPECT_NEAR(slow - RoundLength(fast), 15 * 60.0, 0.01);
}

TEST(Flows, RadarMapTracesTheRidersDuringTheRound) {
    PlayAgainstGoldens("round_radar", {{"mid_round", "round_radar_mid_round"}, {"round_end", "head_on_round_end"}});
}

TEST(Flows, FlickerControlOffPlaysTheSameRound) {
    PlayAgainstGoldens("round_flicker_off", {{"mid_round", "default_round_mid"}, {"round_end", "head_on_round_end"}});
}

// Player 1 sees player 2's bike ahead, outlined; the explosion is a third as long.
TEST(Flows, OutlinedWallsShortenTheExplosion) {
    const ScriptRun outline =
        PlayAgainstGoldens("round_outline", {{"mid_round", "round_outline_mid_round"}, {"round_end", "round_outline_round_end"}});
    EXPECT_EQ(ExplosionTones(Play("round_default")), 30000);
    EXPECT_EQ(ExplosionTones(outline), 10000);
}

// The README's match: radar on, won by player 2 in three rounds.
TEST(Flows, RadarMatchWonByPlayer2) {
    PlayAgainstGoldens("radar_match",
                       {{"match", "radar_match"}, {"round_end", "radar_match_round_end"}, {"game_over", "game_over_player2_won"}});
}

}  // namespace

namespace {

// The runner's reference quotes the start and the end of player2_wins' trace:
// each quoted line is the runner's, the first and the last in their places.
TEST(Flows, TheRunnersReferenceQuotesATraceAsItIs) {
    std::ifstream reference(std::string(ZOLT_SOURCE_DIR) + "/docs/runner.md");
    ASSERT_TRUE(reference) << "cannot read docs/runner.md";
    std::vector<std::string> quoted;
    bool inExample = false;
    for (std::string line; std::getline(reference, line);) {
        if (line.find("tests/flows/scripts/player2_wins.txt") != std::string::npos) inExample = true;
        if (!inExample || line.rfind("    ", 0) != 0) {
            if (!quoted.empty()) break;
            continue;
        }
        if (line != "    ...") quoted.push_back(line.substr(4));
    }
    ASSERT_GE(quoted.size(), 2u) << "no example trace in docs/runner.md";
    const std::vector<std::string> trace = Play("player2_wins").traceLines;
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(quoted.front(), trace.front());
    EXPECT_EQ(quoted.back(), trace.back());
    for (const std::string& line : quoted) {
        EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
    }
}

}  // namespace
