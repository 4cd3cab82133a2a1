// The play-screen frame, the lives indicator and the radar dots, by their
// calls and by their pixels on both pages.
#include "screens/play_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_recorder.h"
#include "shared/settings.h"
#include "tests/game_support/play_screen_fixture.h"
#include "tests/support/frames.h"
#include "tests/support/golden.h"
#include "tests/support/recorded_calls.h"

namespace {

using platform::Frame;
using platform::GraphicsCall;
using testing_support::CopyPage;
using testing_support::CountColour;
using testing_support::MatchesGolden;
using testing_support::RunInPlayMode;

// Checks the play screen's drawing calls inside the lambda that RunInPlayMode runs, on a host
// whose script only waits and types no key. One test compares recorded calls; the others copy
// pages back and count colours or look at single points. Tests of what gets cleared paint the
// pages with dirt first, while the radar dot tests count on pages that start in colour 0.
constexpr const char* longRun = "wait 600000\n";
constexpr int dirt = 5;  // a colour the play screen never uses

// Both pages painted with `dirt`, page 0 active, so what a call leaves alone shows.
void DirtyBothPages() {
    for (int page = 1; page >= 0; --page) {
        setactivepage(page);
        setfillstyle(solidFill, dirt);
        bar(0, 0, 639, 199);
    }
}

// The rows take the corners and the columns run from y1 + 1 to y2 - 1, so no pixel is counted
// twice and a full outline gives exactly OutlineLength.
int CountOnOutline(const Frame& shot, int colour, int x1, int y1, int x2, int y2) {
    return CountColour(shot, colour, x1, y1, x2, y1) + CountColour(shot, colour, x1, y2, x2, y2) +
           CountColour(shot, colour, x1, y1 + 1, x1, y2 - 1) +
           CountColour(shot, colour, x2, y1 + 1, x2, y2 - 1);
}

// For 281, 80, 360, 120 this is 2 * 79 + 2 * 40 = 238, the same as two rows of 80 and two columns
// of 39.
int OutlineLength(int x1, int y1, int x2, int y2) { return 2 * (x2 - x1) + 2 * (y2 - y1); }

// The page that the next drawing call reaches.
int ActivePage() {
    // Page 0 is read back to see whether the colour 3 landed there, so it must not already hold 3
    // at this point. The pixel ends as 0 whatever it was before: harmless to the counts on a black
    // page, but a mark on a dirtied one.
    putpixel(0, 199, 3);
    const int page = CopyPage(0).at(0, 199) == 3 ? 0 : 1;
    putpixel(0, 199, 0);
    return page;
}

// The same calls on page 0, then on page 1, ending in the text state the
// round-end prompts draw with.
TEST(PlayFrame, DrawsTheSameCallsOnPageZeroThenPageOne) {
    platform::HeadlessHost host(longRun);
    ASSERT_TRUE(RunInPlayMode(host, [&] {
        GameSettings.radarMap = true;
        platform::GraphicsRecorder recorder;
        DrawPlayFrame();
        const std::vector<GraphicsCall>& calls = recorder.calls();
        const auto page1 = std::find(calls.begin(), calls.end(), GraphicsCall{"setactivepage", {1}, ""});
        ASSERT_NE(page1, calls.end());
        EXPECT_EQ(calls.front(), (GraphicsCall{"setactivepage", {0}, ""}));
        // Both ranges start after their own setactivepage, and equal with two end iterators also
        // fails when the lengths differ, so a call missing from one page is caught.
        EXPECT_TRUE(std::equal(calls.begin() + 1, page1, page1 + 1, calls.end()));
        const std::vector<GraphicsCall> textState = {
            {"settextstyle", {1, 0, 2}, ""}, {"setusercharsize", {4, 5, 4, 10}, ""}, {"settextjustify", {1, 2}, ""}};
        for (const GraphicsCall& state : textState) {
            // Searching from the back finds the last call of each name, the one still in force
            // when DrawPlayFrame returns.
            const auto last = std::find_if(calls.rbegin(), calls.rend(),
                                           [&](const GraphicsCall& call) { return call.name == state.name; });
            ASSERT_NE(last, calls.rend());
            EXPECT_EQ(*last, state);
        }
        EXPECT_EQ(ActivePage(), 1);
    }));
}

TEST(PlayFrame, PixelsOnBothPagesWithAndWithoutTheRadar) {
    for (const bool radarMap : {true, false}) {
        SCOPED_TRACE(radarMap ? "radar on" : "radar off");
        const char* golden = radarMap ? "play_frame_radar_on" : "play_frame_radar_off";
        platform::HeadlessHost host(longRun);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.radarMap = radarMap;
            DirtyBothPages();
            DrawPlayFrame();
            for (int page = 0; page <= 1; ++page) {
                SCOPED_TRACE(page);
                const Frame shot = CopyPage(page);
                EXPECT_TRUE(MatchesGolden(shot, golden));
                EXPECT_EQ(CountOnOutline(shot, 7, 159, 0, 481, 68), OutlineLength(159, 0, 481, 68));
                EXPECT_EQ(CountOnOutline(shot, 7, 159, 131, 481, 199),
                          OutlineLength(159, 131, 481, 199));
                // With the radar off no colour 7 may lie on this outline, yet the interior must be
                // cleared either way: columns 282 to 359 by rows 81 to 119 make 78 * 39 = 3042
                // pixels.
                EXPECT_EQ(CountOnOutline(shot, 7, 281, 80, 360, 120),
                          radarMap ? OutlineLength(281, 80, 360, 120) : 0);
                EXPECT_EQ(CountColour(shot, 0, 282, 81, 359, 119), 78 * 39);
                // Nothing but the radar interior is cleared.
                EXPECT_EQ(shot.at(320, 34), dirt);
                EXPECT_EQ(shot.at(320, 165), dirt);
                EXPECT_EQ(shot.at(281, 100), radarMap ? 7 : dirt);
            }
        }));
    }
}

TEST(LivesIndicator, ClearsBothRowsAndDrawsEachPlayersBikes) {
    struct Case {
        std::uint8_t lives1, lives2;
    };
    // Zero and three cover the empty and the full row, and the two counts differ in each case, so
    // swapped players would fail.
    for (const Case c : {Case{0, 3}, Case{3, 0}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << int{c.lives1} << " and " << int{c.lives2});
        platform::HeadlessHost host(longRun);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            DirtyBothPages();
            DrawLivesIndicator(c.lives1, c.lives2);
            const Frame shot = CopyPage(0);
            EXPECT_EQ(CountColour(shot, dirt, 500, 25, 639, 40), 0);
            EXPECT_EQ(CountColour(shot, dirt, 500, 155, 639, 180), 0);
            // These points lie just outside the cleared strips: left of the upper one, above it,
            // and below the lower one.
            EXPECT_EQ(shot.at(499, 33), dirt);
            EXPECT_EQ(shot.at(500, 24), dirt);
            EXPECT_EQ(shot.at(500, 181), dirt);
            for (int bike = 1; bike <= 3; ++bike) {
                SCOPED_TRACE(bike);
                // The bikes stand at 530, 560 and 590. With 2 lives for player 1 the first two
                // show 9, and 1 seven pixels to the left, while the points at 590 and 583 are 0.
                const int x = 500 + 30 * bike;
                EXPECT_EQ(shot.at(x, 33), bike <= c.lives1 ? 9 : 0);
                EXPECT_EQ(shot.at(x - 7, 33), bike <= c.lives1 ? 1 : 0);
                EXPECT_EQ(shot.at(x, 166), bike <= c.lives2 ? 14 : 0);
                EXPECT_EQ(shot.at(x - 7, 166), bike <= c.lives2 ? 7 : 0);
            }
            EXPECT_EQ(CountColour(CopyPage(1), dirt, 0, 0, 639, 199), 640 * 200);
        }));
    }
}

TEST(RadarPoint, SetsExactlyTheTwoPixelsOfTheLatticePoint) {
    platform::HeadlessHost host(longRun);
    ASSERT_TRUE(RunInPlayMode(host, [] {
        // One lattice step is two pixels across and one down: (10, 10) lands at 280, 80 and (50,
        // 50) at 360, 120, each dot taking x and x + 1.
        PlotRadarPoint(10, 10, 9);
        PlotRadarPoint(50, 50, 14);
        const Frame shot = CopyPage(0);
        EXPECT_EQ(shot.at(280, 80), 9);
        EXPECT_EQ(shot.at(281, 80), 9);
        EXPECT_EQ(shot.at(360, 120), 14);
        EXPECT_EQ(shot.at(361, 120), 14);
        EXPECT_EQ(CountColour(shot, 0, 0, 0, 639, 199), 640 * 200 - 4);
    }));
}

TEST(RadarRiders, DotsOnThePagesThatFlickerControlAsksFor) {
    struct Case {
        bool radarMap, flickerControl;
        std::int16_t pageOnShow;
        bool dotsOnPage[2];
        int activeAfter;
    };
    // The page not on show is active before the call and must be active after it. Flicker control
    // puts the dots on both pages, without it only the active page gets them, and with the radar
    // off neither does.
    const Case cases[] = {
        {true, true, 1, {true, true}, 0},
        {true, true, 0, {true, true}, 1},
        {true, false, 0, {false, true}, 1},  // page 1 active: the dots stay there
        {false, true, 1, {false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radar " << c.radarMap << " flicker "
                                        << c.flickerControl << " on show " << c.pageOnShow);
        platform::HeadlessHost host(longRun);
        ASSERT_TRUE(RunInPlayMode(host, [&] {
            GameSettings.radarMap = c.radarMap;
            GameSettings.flickerControl = c.flickerControl;
            setactivepage(1 - c.pageOnShow);
            PlotRadarRiders(30, 15, 31, 45, c.pageOnShow);
            EXPECT_EQ(ActivePage(), c.activeAfter);
            for (int page = 0; page <= 1; ++page) {
                SCOPED_TRACE(page);
                const Frame shot = CopyPage(page);
                const bool dots = c.dotsOnPage[page];
                EXPECT_EQ(shot.at(320, 85), dots ? 9 : 0);
                EXPECT_EQ(shot.at(321, 85), dots ? 9 : 0);
                EXPECT_EQ(shot.at(322, 115), dots ? 14 : 0);
                EXPECT_EQ(shot.at(323, 115), dots ? 14 : 0);
                EXPECT_EQ(CountColour(shot, 0, 0, 0, 639, 199), 640 * 200 - (dots ? 4 : 0));
            }
        }));
    }
}

}  // namespace
