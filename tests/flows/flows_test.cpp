// The program as a person goes through it, played by the real headless runner
// from committed scripts and judged only by its pictures and its trace.
#include <gtest/gtest.h>

#include <string>

#include "runner.h"

namespace {

using flows::Picture;
using flows::ScriptRun;
using flows::RunScript;

constexpr int lightGrey = 7;
constexpr int lightBlue = 9;
constexpr int yellow = 14;

// Where the title screen shows each player's games-won count.
bool SameCount(const Picture& a, const Picture& b, int centreX) {
    return a.sameRegion(b, centreX - 40, 268, centreX + 40, 295);
}
bool Player1CountSame(const Picture& a, const Picture& b) { return SameCount(a, b, 90); }
bool Player2CountSame(const Picture& a, const Picture& b) { return SameCount(a, b, 550); }

// The winner line of the game-over screen.
int WinnerLinePixels(const Picture& gameOver, int colour) {
    return gameOver.count(colour, 0, 115, 639, 150);
}

// Every title starts its falling tone at 256 Hz.
int TitlesDrawn(const ScriptRun& run) {
    int titles = 0;
    for (const auto& tone : run.events("tone")) titles += tone.value == "256";
    return titles;
}

int RadarDots(const Picture& play, int colour) { return play.count(colour, 282, 81, 359, 119); }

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
    const ScriptRun run = RunScript("menu_keys");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.trace.back().event, "exit");
    EXPECT_EQ(run.trace.back().value, "0");
    // x, PgDn and PgUp each redraw the title; options and instructions
    // return to it: six titles in all.
    EXPECT_EQ(TitlesDrawn(run), 6);
    EXPECT_TRUE(run.shot("title").sameRegion(run.shot("title_again"), 0, 0, 639, 479));
    EXPECT_GT(run.shot("options").count(15, 200, 5, 440, 40), 100);  // the white heading
    EXPECT_GT(run.shot("instructions").count(lightBlue, 0, 225, 639, 280), 100);
    EXPECT_GT(run.shot("instructions").count(yellow, 0, 285, 639, 340), 100);
}

struct Ending {
    const char* script;
    int winnerColour;     // colour of the winner line
    bool player1Counted;  // the counter that rose
    bool player2Counted;
};

class MatchEndings : public testing::TestWithParam<Ending> {};

TEST_P(MatchEndings, NameTheWinnerAndCountTheGame) {
    const Ending ending = GetParam();
    const ScriptRun run = RunScript(ending.script);
    ASSERT_EQ(run.exitStatus, 0);
    const Picture& gameOver = run.shot("game_over");
    for (int colour : {lightBlue, yellow, lightGrey}) {
        if (colour == ending.winnerColour) {
            EXPECT_GT(WinnerLinePixels(gameOver, colour), 100) << colour;
        } else {
            EXPECT_EQ(WinnerLinePixels(gameOver, colour), 0) << colour;
        }
    }
    const Picture& before = run.shot("title_before");
    const Picture& after = run.shot("title_after");
    EXPECT_EQ(Player1CountSame(before, after), !ending.player1Counted);
    EXPECT_EQ(Player2CountSame(before, after), !ending.player2Counted);
}

INSTANTIATE_TEST_SUITE_P(Flows, MatchEndings,
                         testing::Values(Ending{"player1_wins", lightBlue, true, false},
                                         Ending{"player2_wins", yellow, false, true},
                                         Ending{"both_lose", lightGrey, false, false}),
                         [](const auto& info) { return std::string(info.param.script); });

TEST(Flows, ClearScoresZeroesTheCounters) {
    const ScriptRun run = RunScript("clear_scores");
    const Picture& before = run.shot("title_before");
    EXPECT_FALSE(Player2CountSame(before, run.shot("title_won")));
    EXPECT_TRUE(before.sameRegion(run.shot("title_cleared"), 0, 0, 639, 479));
}

TEST(Flows, WallOneStepAheadFillsTheWindowFromRow3To63) {
    const ScriptRun run = RunScript("wall_ahead");
    const Picture& frame = run.shot("wall_ahead");
    // Window 1 starts at screen row 1: its rows 3..63 are screen rows 4..64.
    EXPECT_EQ(frame.count(lightGrey, 160, 4, 480, 64), 321 * 61);
    EXPECT_EQ(frame.count(0, 160, 1, 480, 3), 321 * 3);
    EXPECT_EQ(frame.count(0, 160, 65, 480, 67), 321 * 3);
}

TEST(Flows, RoundEndShowsExplosionsReplayAndRing) {
    const ScriptRun run = RunScript("round_default");
    const Picture& end = run.shot("round_end");
    // Both riders crashed head-on: both windows explode, the replay shows
    // both trails on the radar and player 2's light-red ring lies on top.
    EXPECT_GT(end.count(15, 160, 1, 479, 67), 1000);
    EXPECT_GT(end.count(15, 160, 132, 479, 198), 1000);
    EXPECT_GT(RadarDots(end, lightBlue), 10);
    EXPECT_GT(RadarDots(end, yellow), 10);
    EXPECT_GT(end.count(12, 270, 100, 380, 120), 4);
    EXPECT_EQ(RadarDots(run.shot("mid_round"), lightBlue), 0);  // radar map off
}

TEST(Flows, SpeedSetsThePauseOfEveryTick) {
    // 15 ticks to the head-on crash; the default pauses 60 ms a tick.
    const double slow = RoundLength(RunScript("round_default"));
    const double fast = RoundLength(RunScript("round_fastest"));
    EXPECT_NEAR(slow - fast, 15 * 60.0, 0.01);
}

TEST(Flows, RadarMapTracesTheRidersDuringTheRound) {
    const ScriptRun run = RunScript("round_radar");
    const Picture& midRound = run.shot("mid_round");
    EXPECT_GT(RadarDots(midRound, lightBlue), 10);
    EXPECT_GT(RadarDots(midRound, yellow), 10);
    EXPECT_EQ(midRound.at(281, 80), lightGrey);  // the box outline
}

TEST(Flows, FlickerControlOffPlaysTheSameRound) {
    const ScriptRun withFlicker = RunScript("round_default");
    const ScriptRun without = RunScript("round_flicker_off");
    EXPECT_TRUE(
        withFlicker.shot("round_end").sameRegion(without.shot("round_end"), 0, 0, 639, 199));
}

TEST(Flows, OutlinedWallsShortenTheExplosion) {
    const ScriptRun solid = RunScript("round_default");
    const ScriptRun outline = RunScript("round_outline");
    EXPECT_EQ(ExplosionTones(solid), 30000);
    EXPECT_EQ(ExplosionTones(outline), 10000);
    // Player 1 sees player 2's bike ahead: filled only with solid walls.
    const int solidBike = solid.shot("mid_round").count(yellow, 160, 1, 480, 67);
    const int outlinedBike = outline.shot("mid_round").count(yellow, 160, 1, 480, 67);
    EXPECT_GT(outlinedBike, 0);
    EXPECT_GT(solidBike, outlinedBike);
}

}  // namespace
