// The instructions page: its fourteen lines, and which keys dismiss it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_host.h"
#include "platform/services.h"
#include "screens/instructions_screen.h"
#include "shared/graphics_modes.h"
#include "tests/screens/drawn_texts.h"
#include "tests/support/play_screen_fixture.h"

namespace {

struct InstructionsRun {
    bool returned = false;
    bool codeLeftWaiting = false;
};

InstructionsRun RunInstructions(platform::HeadlessHost& host) {
    InstructionsRun run;
    platform::runHeadless(host, [&] {
        EnterMenuGraphics();
        ShowInstructions();
        run.returned = true;
        run.codeLeftWaiting = keyWaiting();
    });
    return run;
}

TEST(InstructionsScreen, DrawsTheFourteenLinesCentredFromTheirTops) {
    platform::HeadlessHost host("untilkey\n");
    platform::GraphicsRecorder recorder;
    RunInstructions(host);
    const std::vector<DrawnText> expected = {
        {320, 10, 15, 3, "Zolt Bikes Instructions"},
        {320, 50, 10, 3, "Imagine that you are on a bike in a stylized world."},
        {320, 80, 10, 3, "That is the view you see in the windows of"},
        {320, 110, 10, 3, "Zolt Bikes.  You are riding a Zolt"},
        {320, 140, 10, 3, "jetbike that leaves trails of Zolt (a fairly reactive"},
        {320, 170, 10, 3, "substance).  You are on a grid approximately"},
        {320, 200, 10, 3, "40x40, and the goal is simple: Avoid collisions."},
        {320, 230, 9, 3, "Player 1 - Blue bike     View : Top Window"},
        {320, 260, 9, 3, "  controls - left : A   right : D"},
        {320, 290, 14, 3, "Player 2 - Yellow bike    View : Bottom Window"},
        {320, 320, 14, 3, "  controls - left : cursor left   right : cursor right"},
        {320, 350, 10, 3, "The options are pretty simple. If you have a"},
        {320, 380, 10, 3, "fairly slow computer, use nonsolid walls."},
        {320, 410, 15, 3, "Press any key to go to menu"},
    };
    EXPECT_EQ(DrawnTexts(recorder.calls()), expected);
    EXPECT_EQ(CallArgs(recorder.calls(), "settextjustify"), (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(CallArgs(recorder.calls(), "cleardevice").size(), 1u);
}

TEST(InstructionsScreen, OnlyAKeyTypedAfterDrawingDismissesIt) {
    struct Case {
        const char* script;
        bool returned;
        bool codeLeftWaiting;  // the scan code of a two-code key, for the menu to discard
    };
    const Case cases[] = {
        {"key a Esc PgDn\nuntilkey\n", false, false},
        {"untilkey\nkey a\nwait 10\n", true, false},
        {"key a\nuntilkey\nkey Esc\nwait 10\n", true, false},
        {"untilkey\nkey PgDn\nwait 10\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        platform::HeadlessHost host(c.script);
        const InstructionsRun run = RunInstructions(host);
        EXPECT_EQ(run.returned, c.returned);
        EXPECT_EQ(run.codeLeftWaiting, c.codeLeftWaiting);
    }
}

// A shot of the page, written to screens_pictures/ for a look by eye.
TEST(InstructionsScreen, PictureShowsEveryLine) {
    const std::filesystem::path outDir = "screens_pictures";
    std::filesystem::create_directories(outDir);
    platform::HeadlessHost host("untilkey\nshot instructions\n", outDir);
    RunInstructions(host);
    const platform::Shot& shot = host.shots().at("instructions");
    // Ink in each line's colour in the band below each line's top.
    const struct {
        int y;
        int colour;
    } bands[] = {{10, 15}, {50, 10}, {200, 10}, {230, 9}, {260, 9}, {290, 14}, {320, 14}, {380, 10}, {410, 15}};
    for (const auto& band : bands) {
        int ink = 0;
        for (int y = band.y; y < band.y + 25; ++y) {
            for (int x = 0; x < 640; ++x) ink += shot.at(x, y) == band.colour;
        }
        EXPECT_GT(ink, 100) << "line at y " << band.y;
    }
    // The widest lines still fit between the screen's edges.
    for (int colour : {9, 10, 14, 15}) {
        EXPECT_EQ(testing_support::CountColour(shot, colour, 0, 0, 9, 479), 0);
        EXPECT_EQ(testing_support::CountColour(shot, colour, 630, 0, 639, 479), 0);
    }
}

}  // namespace
