// The round end (explosion, replay, rings, lives, prompt) and the game-over
// screen, run on a fresh machine from a key script.
#include "match/round_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "match/steering.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_recorder.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"
#include "shared/settings.h"
#include "tests/game_support/play_screen_fixture.h"
#include "tests/support/frames.h"
#include "tests/support/golden.h"
#include "tests/support/recorded_calls.h"
#include "tests/support/trace.h"

namespace {

using platform::Frame;
using platform::GraphicsCall;
using testing_support::CallsNamed;
using testing_support::CopyPage;
using testing_support::CountColour;
using testing_support::Events;
using testing_support::HeadOnCrash;
using testing_support::MatchesGolden;
using testing_support::RunInPlayMode;

// Lets the round end run to its prompt, then answers it.
constexpr const char* answerPrompt = "untilkey\nkey Space\nwait 1000\n";
constexpr int dirt = 5;  // a colour the round end never draws

// The explosion's putpixels: those inside the two windows.
std::vector<GraphicsCall> ExplosionPixels(const std::vector<GraphicsCall>& calls) {
    // The second argument is the row. Rows 68 to 131 lie between the windows (rows 1 to 67 and 132
    // to 198) and hold the replay box, so dropping them leaves only the pixels of the explosion.
    std::vector<GraphicsCall> found = CallsNamed(calls, {"putpixel"});
    std::erase_if(found, [](const GraphicsCall& call) { return call.args[1] > 67 && call.args[1] < 132; });
    return found;
}

// Builds a call in the form the recorder gives it, with an empty text, so that whole calls can be
// compared with ==.
GraphicsCall Pixel(int x, int y, int colour) { return {"putpixel", {x, y, colour}, ""}; }

// A fresh machine always draws the same random numbers, so exact pixels can be asked for. The
// first draws, 0 below 320 and 46 below 67, fit the first pixel: column 160 + 0, row 1 + 46 = 47,
// and in the lower window row 132 + 46 = 178.
TEST(Explosion, FirstStepsOfAFreshMachineAndTheStepCount) {
    struct Case {
        bool solidWalls, alive1, alive2;
        std::vector<GraphicsCall> firstPixels;
        std::size_t steps;
    };
    // When both riders crash, each step puts the upper window's pixel and then the lower one's, so
    // two steps give four pixels here. Solid walls make the explosion three times as long.
    const Case cases[] = {
        {true, false, true, {Pixel(160, 47, 7), Pixel(446, 66, 7)}, 30000},
        {false, true, false, {Pixel(160, 178, 7), Pixel(446, 197, 7)}, 10000},
        {false, false, false,
         {Pixel(160, 47, 7), Pixel(160, 178, 7), Pixel(446, 66, 7), Pixel(446, 197, 7)}, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "solid " << c.solidWalls << " alive " << c.alive1
                                        << c.alive2);
        platform::HeadlessHost host(answerPrompt);
        std::vector<GraphicsCall> pixels;
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.solidWalls = c.solidWalls;
            MatchState match = HeadOnCrash(c.alive1, c.alive2);
            // Made after the crash position is set up, so that only the calls of FinishRound are
            // recorded. The pixels are copied out because the recorder ends with the lambda.
            platform::GraphicsRecorder recorder;
            FinishRound(match);
            pixels = ExplosionPixels(recorder.calls());
        }));
        const auto tones = Events(host.trace(), "tone");
        // Each step sounds one tone, so the tones count the steps. The check stops the test on a
        // wrong count, before single tones are looked up.
        ASSERT_EQ(tones.size(), c.steps);
        EXPECT_EQ(tones[0].value, "276");
        EXPECT_EQ(tones[1].value, "603");
        // One window explodes for each crashed rider: with both down, 10000 steps must give 20000
        // pixels.
        const std::size_t windows = (c.alive1 ? 0 : 1) + (c.alive2 ? 0 : 1);
        // Must stop the test on a mismatch: std::equal and the loop below read pixels by position
        // and do not check the length themselves.
        ASSERT_EQ(pixels.size(), c.steps * windows);
        EXPECT_TRUE(std::equal(c.firstPixels.begin(), c.firstPixels.end(), pixels.begin()));
        if (windows == 2) {
            // Both windows get the same column, row and colour in every step.
            for (std::size_t i = 0; i < pixels.size(); i += 2) {
                // The lower window starts 131 rows further down (132 - 1), so row 47 above must
                // come with row 178 below, in the same column and colour.
                const std::vector<int> lower = {pixels[i].args[0], pixels[i].args[1] + 131,
                                                pixels[i].args[2]};
                ASSERT_EQ(pixels[i + 1].args, lower) << "step " << i / 2;
            }
        }
    }
}

TEST(Explosion, LastsAsLongAsItsModelledStepsAndSoundsAllTheWay) {
    // Both ranges come to about the same time a step: 1300 to 1800 ms over 30000 steps and 430 to
    // 600 ms over 10000 are each 43 to 60 microseconds.
    struct Case {
        bool solidWalls;
        double minMs, maxMs;
    };
    for (const Case c : {Case{true, 1300, 1800}, Case{false, 430, 600}}) {
        SCOPED_TRACE(c.solidWalls ? "solid walls" : "outlines");
        platform::HeadlessHost host(answerPrompt);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.solidWalls = c.solidWalls;
            MatchState match = HeadOnCrash(false, true);
            FinishRound(match);
        }));
        const auto tones = Events(host.trace(), "tone");
        const auto offs = Events(host.trace(), "off");
        // The sound is switched off once, at the end. More than one event would mean gaps between
        // the tones, and offs[0] would no longer mark the end of the explosion.
        ASSERT_EQ(offs.size(), 1u);
        const double length = offs[0].ms - tones.front().ms;
        EXPECT_GT(length, c.minMs);
        EXPECT_LT(length, c.maxMs);
        // The tones are spread evenly over the explosion, not bunched at its end.
        EXPECT_NEAR(tones[tones.size() / 2].ms - tones.front().ms, length / 2, length / 100);
        // Puts the measured length into the test report, so that a drift inside the bounds can be
        // seen too.
        RecordProperty(c.solidWalls ? "solidMs" : "outlineMs", std::to_string(length));
    }
}

// Window interiors painted with `dirt`, so that the explosion's black shows.
void DirtyWindows() {
    // The bars include both corners, so each window gets 321 by 67 points of paint, the same area
    // the test below counts as its interior.
    setfillstyle(solidFill, dirt);
    bar(160, 1, 480, 67);
    bar(160, 132, 480, 198);
}

TEST(Explosion, OnlyTheCrashedRidersWindowExplodes) {
    struct Case {
        bool alive1, alive2;
        const char* golden;
    };
    for (const Case c : {Case{false, true, "explosion_of_rider1"}, Case{true, false, "explosion_of_rider2"},
                         Case{false, false, "explosion_of_both"}}) {
        SCOPED_TRACE(testing::Message() << "alive " << c.alive1 << c.alive2);
        platform::HeadlessHost host(answerPrompt);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.solidWalls = false;
            // Has to come before FinishRound, since the paint is what shows where the explosion
            // has been.
            DirtyWindows();
            MatchState match = HeadOnCrash(c.alive1, c.alive2);
            FinishRound(match);
            const Frame shot = CopyPage(0);
            EXPECT_TRUE(MatchesGolden(shot, c.golden));
            // Entry 0 is a filler, so that the window number, which is also the rider's number,
            // can be used as the index.
            const int top[3] = {0, 1, 132};
            for (int window = 1; window <= 2; ++window) {
                SCOPED_TRACE(window);
                const int y1 = top[window];
                const int y2 = y1 + 66;
                const int interior = 321 * 67;
                // The prompt is written over both windows in colour 10, so its letters count as
                // untouched along with the paint. Any other colour in a surviving rider's window
                // means that the explosion reached it.
                const int untouched = CountColour(shot, dirt, 160, y1, 480, y2) +
                                      CountColour(shot, 10, 160, y1, 480, y2);
                // The explosion uses 320 columns from 160 on, so it ends at column 479. The paint
                // in column 480 must therefore survive in all 67 rows, even in the crashed rider's
                // window.
                if (match.riders[window].alive) {
                    EXPECT_EQ(untouched, interior);
                } else {
                    // Column 480 is inside the window but outside the explosion.
                    EXPECT_EQ(CountColour(shot, dirt, 480, y1, 480, y2), 67);
                }
            }
        }));
    }
}

// The draw page flips in every case. Only with flicker control on is the new page also made the
// active and the visible one; with it off no page call may be made at all.
TEST(RoundEnd, PagesFollowFlickerControl) {
    struct Case {
        bool flickerControl;
        std::int16_t drawPageBefore, drawPageAfter;
        std::vector<GraphicsCall> pageCalls;
    };
    const Case cases[] = {
        {true, 0, 1, {{"setactivepage", {1}, ""}, {"setvisualpage", {1}, ""}}},
        {true, 1, 0, {{"setactivepage", {0}, ""}, {"setvisualpage", {0}, ""}}},
        {false, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flicker " << c.flickerControl << " page "
                                        << c.drawPageBefore);
        platform::HeadlessHost host(answerPrompt);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.flickerControl = c.flickerControl;
            GameSettings.solidWalls = false;
            // drawPage is a global, so each case sets its own starting value and does not depend
            // on what the case before left there.
            drawPage = c.drawPageBefore;
            MatchState match = HeadOnCrash(false, true);
            platform::GraphicsRecorder recorder;
            FinishRound(match);
            EXPECT_EQ(drawPage, c.drawPageAfter);
            // The active page calls are listed first and the visible ones after them, which loses
            // their true order. The checks of calls 0 and 1 below restore it: both must come
            // before anything is drawn.
            std::vector<GraphicsCall> pageCalls = CallsNamed(recorder.calls(), {"setactivepage"});
            const auto shown = CallsNamed(recorder.calls(), {"setvisualpage"});
            pageCalls.insert(pageCalls.end(), shown.begin(), shown.end());
            EXPECT_EQ(pageCalls, c.pageCalls);
            // The case without flicker control expects no calls, so there is nothing to index.
            if (!c.pageCalls.empty()) {
                EXPECT_EQ(recorder.calls()[0], c.pageCalls[0]);
                EXPECT_EQ(recorder.calls()[1], c.pageCalls[1]);
            }
        }));
    }
}

// A lattice point (x, y) lands on pixel column 2x + 260 and row y + 70, two pixels wide: (30, 30)
// gives (320, 100).
TEST(RoundEnd, ReplaysTheTrailsWhateverTheRadarSetting) {
    platform::HeadlessHost host(answerPrompt);
    ASSERT_TRUE(RunInPlayMode(host, [&] {
        GameSettings.radarMap = false;
        GameSettings.solidWalls = false;
        MatchState match = HeadOnCrash(true, false);
        // By that mapping this point would show at (278, 100) and the next one at (284, 82). Both
        // pixels are checked to be black below.
        match.points[9][30] = 1;  // outside the replayed lines
        match.points[12][12] = 3;  // not a player
        putpixel(300, 110, 3);    // the box is drawn over, not cleared
        FinishRound(match);
        const Frame shot = CopyPage(0);
        // The box runs from (281, 80) to (360, 120). The upper and lower sides have 80 pixels
        // each; the left and right sides are counted without their corners, which leaves rows 81
        // to 119, 39 pixels.
        EXPECT_EQ(CountColour(shot, 7, 281, 80, 360, 80), 80);
        EXPECT_EQ(CountColour(shot, 7, 281, 120, 360, 120), 80);
        EXPECT_EQ(CountColour(shot, 7, 281, 81, 281, 119), 39);
        EXPECT_EQ(CountColour(shot, 7, 360, 81, 360, 119), 39);
        // Column 30 (pixels 320, 321): player 1 from row 15, player 2 up to row 45;
        // the ring around (30, 30) covers rows 28 to 32.
        EXPECT_EQ(CountColour(shot, 9, 320, 85, 321, 97), 26);
        // Rows 33 to 45 of the lattice are pixel rows 103 to 115: 13 rows, two pixels wide, make
        // 26. Player 1's rows 15 to 27 make the same count.
        EXPECT_EQ(CountColour(shot, 14, 320, 103, 321, 115), 26);
        EXPECT_EQ(shot.at(278, 100), 0);
        EXPECT_EQ(shot.at(284, 82), 0);
        EXPECT_EQ(shot.at(300, 110), 3);
    }));
}

TEST(RoundEnd, RingsTheCrashPointsAndTakesTheLives) {
    // Only a rider that crashed gets a ring and loses one of its three lives. With both down,
    // rider 1's ring is drawn first.
    struct Case {
        bool alive1, alive2;
        std::vector<GraphicsCall> rings;
        std::uint8_t lives1, lives2;
    };
    const GraphicsCall red{"setcolor", {4}, ""};
    const GraphicsCall lightRed{"setcolor", {12}, ""};
    const GraphicsCall ring1{"ellipse", {320, 100, 0, 360, 4, 2}, ""};  // rider 1 on (30, 30)
    const GraphicsCall ring2{"ellipse", {340, 90, 0, 360, 4, 2}, ""};   // rider 2 on (40, 20)
    const Case cases[] = {
        {false, true, {red, ring1}, 2, 3},
        {true, false, {lightRed, ring2}, 3, 2},
        {false, false, {red, ring1, lightRed, ring2}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alive " << c.alive1 << c.alive2);
        platform::HeadlessHost host(answerPrompt);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.solidWalls = false;
            MatchState match = HeadOnCrash(c.alive1, c.alive2);
            // Moves rider 2 away from the shared crash point, so that a ring drawn around the
            // wrong rider shows up in the coordinates.
            match.riders[2].x = 40;
            match.riders[2].y = 20;
            platform::GraphicsRecorder recorder;
            FinishRound(match);
            const auto& calls = recorder.calls();
            std::vector<GraphicsCall> rings;
            // Starts at 1 because each ellipse is kept together with the call before it, which
            // must be the setcolor that gives the ring its colour.
            for (std::size_t i = 1; i < calls.size(); ++i) {
                if (calls[i].name == "ellipse") {
                    rings.push_back(calls[i - 1]);
                    rings.push_back(calls[i]);
                }
            }
            EXPECT_EQ(rings, c.rings);
            EXPECT_EQ(match.riders[1].lives, c.lives1);
            EXPECT_EQ(match.riders[2].lives, c.lives2);
        }));
    }
}

TEST(RoundEnd, HeadOnRingsMeetWithLightRedOnTop) {
    platform::HeadlessHost host(answerPrompt);
    ASSERT_TRUE(RunInPlayMode(host, [&] {
        GameSettings.solidWalls = false;
        MatchState match = HeadOnCrash(false, false);
        FinishRound(match);
        const Frame shot = CopyPage(0);
        // The ring has radii 4 and 2 around (320, 100), so these are its leftmost, rightmost, top
        // and bottom points.
        for (const auto& [x, y] : {std::pair{316, 100}, {324, 100}, {320, 98}, {320, 102}}) {
            EXPECT_EQ(shot.at(x, y), 12) << x << "," << y;
        }
        // Both rings have the same centre and size, so the second must cover the first completely
        // and leave no red pixel.
        EXPECT_EQ(CountColour(shot, 4, 300, 90, 340, 110), 0);
    }));
}

TEST(RoundEnd, PromptsInBothWindowsAfterThePause) {
    // The shot is taken as soon as the game waits for a key, so its time in the trace is the time
    // of the prompt.
    platform::HeadlessHost host("untilkey\nshot prompt\nkey Space\nwait 1000\n");
    ASSERT_TRUE(RunInPlayMode(host, [&] {
        GameSettings.solidWalls = false;
        MatchState match = HeadOnCrash(false, true);
        platform::GraphicsRecorder recorder;
        FinishRound(match);
        const std::vector<GraphicsCall> expected = {
            {"setcolor", {10}, ""},
            {"outtextxy", {320, 33}, "Press a key"},
            {"outtextxy", {320, 166}, "Press a key"},
        };
        const auto& calls = recorder.calls();
        // Guards the step back of three from the end. The prompt's calls must be the very last
        // ones, with nothing drawn after them.
        ASSERT_GE(calls.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), calls.end() - 3));
    }));
    // The pause is measured from the end of the sound to the prompt: 300 ms, with less than 10 ms
    // allowed for the drawing in between.
    const double off = Events(host.trace(), "off").at(0).ms;
    const double prompt = Events(host.trace(), "shot").at(0).ms;
    EXPECT_GE(prompt - off, 300);
    EXPECT_LT(prompt - off, 310);
}

// A key during the explosion or the pause is thrown away; a cursor key that
// answers the prompt leaves its scan code for the next round's first tick.
TEST(RoundEnd, DiscardsEarlyKeysAndLeavesTheScanCodeQueued) {
    for (const int keyAtMs : {500, 1700}) {
        SCOPED_TRACE(keyAtMs);
        // The x is the key to be thrown away. Left then answers the prompt and arrives as two
        // codes, 0 and 75.
        const std::string script = "wait " + std::to_string(keyAtMs) +
                                   "\nkey x\nuntilkey\nshot prompt\nkey Left\nwait 1000\n";
        platform::HeadlessHost host(script);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            MatchState match = HeadOnCrash(false, true);
            FinishRound(match);
            // The prompt takes only the 0, so the 75 must still be waiting. The key block then
            // reads it as rider 2's left turn, from north to west, while rider 1 keeps its
            // heading.
            ASSERT_TRUE(keyWaiting());
            ReadSteeringKeys(match);
            EXPECT_EQ(match.riders[2].heading, west);
            EXPECT_EQ(match.riders[1].heading, south);
        }));
        EXPECT_EQ(host.shots().count("prompt"), 1u);
        // The key came before the prompt: during the explosion or the 300 ms after it.
        const double off = Events(host.trace(), "off").at(0).ms;
        // Makes sure that the script tested what it should: for the key at 1700 ms the sound must
        // end later than 1400 ms.
        EXPECT_LT(keyAtMs, off + 300);
    }
}

// The game-over screen's calls up to its final picture: the title grows
// from the flat user-scaled size to size 8, then the screen is cleared.
std::vector<GraphicsCall> GrowingTitleCalls() {
    // The full list has 24 calls: five to set up the page and text, two for each of the nine
    // sizes, and the final clearing.
    std::vector<GraphicsCall> calls = {
        {"setactivepage", {0}, ""}, {"setvisualpage", {0}, ""}, {"cleardevice", {}, ""},
        {"setcolor", {2}, ""},      {"settextjustify", {1, 1}, ""},
    };
    for (int size = 0; size <= 8; ++size) {
        calls.push_back({"settextstyle", {1, 0, size}, ""});
        calls.push_back({"outtextxy", {320, 50}, "GAME OVER"});
    }
    calls.push_back({"cleardevice", {}, ""});
    return calls;
}

// A key during the growing title is thrown away; the final cursor key is read whole.
TEST(GameOver, NamesTheWinnerAndCountsTheGame) {
    // The winner is the rider with lives left, and only its count goes up; when both have none,
    // neither changes. The counts are 16 bits wide, so 65535 and one more game gives 0.
    struct Case {
        std::uint8_t lives1, lives2;
        std::uint16_t won1, won2;
        std::string golden;  // the final picture, which names the winner
        std::uint16_t won1After, won2After;
    };
    const Case cases[] = {
        {2, 0, 5, 7, "game_over_player1_won", 6, 7},
        {0, 1, 5, 7, "game_over_player2_won", 5, 8},
        {0, 0, 5, 7, "game_over_both_lose", 5, 7},
        {0, 3, 0, 65535, "game_over_player2_won", 0, 0},
        {1, 0, 65535, 65535, "game_over_player1_won", 0, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden + " from " + std::to_string(c.won1) + ":" + std::to_string(c.won2));
        // The x comes at 100 ms, while the title is still growing, which takes at least 360 ms.
        platform::HeadlessHost host("wait 100\nkey x\nuntilkey\nshot over\nkey Left\nwait 1000\n");
        std::uint16_t won1 = c.won1;
        std::uint16_t won2 = c.won2;
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            MatchState match = HeadOnCrash(false, false);
            match.riders[1].lives = c.lives1;
            match.riders[2].lives = c.lives2;
            platform::GraphicsRecorder recorder;
            ShowGameOver(match, won1, won2);
            const std::vector<GraphicsCall> growing = GrowingTitleCalls();
            // The comparison reads as many recorded calls as the list holds, so a shorter
            // recording has to stop the test first.
            ASSERT_GE(recorder.calls().size(), growing.size());
            EXPECT_TRUE(std::equal(growing.begin(), growing.end(), recorder.calls().begin()));
            // Unlike the round end's prompt, this screen must take both codes of the cursor key
            // and leave no scan code to steer a rider in the next match.
            EXPECT_TRUE(platform::keyboardEmpty());
        }));
        EXPECT_EQ(won1, c.won1After);
        EXPECT_EQ(won2, c.won2After);
        ASSERT_EQ(host.shots().count("over"), 1u);
        EXPECT_TRUE(MatchesGolden(host.shots().at("over"), c.golden));
        // Nine title sizes, each shown for at least 40 ms, have to pass before the screen waits
        // for its key.
        EXPECT_GE(Events(host.trace(), "shot").at(0).ms, 9 * 40);
    }
}

}  // namespace
