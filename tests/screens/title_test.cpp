// The title screen: its falling tone on the virtual clock, the texts it
// draws, and the picture it leaves for the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/headless/headless_host.h"
#include "platform/services.h"
#include "screens/title_screen.h"
#include "shared/graphics_modes.h"
#include "tests/screens/drawn_texts.h"
#include "tests/support/play_screen_fixture.h"

namespace {

using testing_support::TraceEvents;

void RunTitle(platform::HeadlessHost& host, std::uint16_t gamesWon1, std::uint16_t gamesWon2) {
    platform::runHeadless(host, [=] {
        EnterMenuGraphics();
        DrawTitleScreen(gamesWon1, gamesWon2);
    });
}

TEST(TitleScreen, ToneFallsIn40MsStepsAndThe0HzRequestKeeps32Hz) {
    platform::HeadlessHost host("wait 5000\n");
    RunTitle(host, 0, 0);

    const auto tones = TraceEvents(host, "tone");
    const auto offs = TraceEvents(host, "off");
    ASSERT_EQ(tones.size(), 8u);
    ASSERT_EQ(offs.size(), 1u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].value, std::to_string(256 - 32 * static_cast<int>(i))) << "step " << i + 1;
    }
    // Every tone sounds for its 40 ms pause plus the drawing of the next size.
    double previousStep = 0;
    for (std::size_t i = 1; i < tones.size(); ++i) {
        const double step = tones[i].ms - tones[i - 1].ms;
        EXPECT_GT(step, 40.0) << "step " << i;
        EXPECT_LT(step, 50.0) << "step " << i;
        EXPECT_GE(step, previousStep) << "larger sizes take longer to draw";
        previousStep = step;
    }
    // 32 Hz lasts through steps 8 and 9; the silence follows the last pause.
    const double lastTone = offs[0].ms - tones.back().ms;
    EXPECT_GT(lastTone, 80.0);
    EXPECT_LT(lastTone, 100.0);
}

TEST(TitleScreen, DrawsTheGrowingTitleThenTheMenuAndCounters) {
    platform::HeadlessHost host("wait 5000\n");
    platform::GraphicsRecorder recorder;
    RunTitle(host, 0, 65535);

    std::vector<DrawnText> expected;
    for (int size = 1; size <= 9; ++size) {
        expected.push_back({320, 75, 10, size, "ZoltBikes"});
        expected.push_back({320, 75, 2, size, "ZoltBikes"});
    }
    const std::vector<DrawnText> rest = {
        {320, 75, 10, 9, "ZoltBikes"},     {320, 190, 14, 3, "by Ostrelm"},
        {320, 240, 7, 3, "O : Options"},   {320, 280, 7, 3, "I : Instructions"},
        {320, 320, 7, 3, "Q : Quit"},      {320, 380, 7, 3, "Press ENTER to begin"},
        {90, 220, 9, 3, "Player 1"},       {90, 250, 9, 3, "games"},
        {90, 280, 9, 3, "0"},              {550, 220, 14, 3, "Player 2"},
        {550, 250, 14, 3, "games"},        {550, 280, 14, 3, "65535"},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(DrawnTexts(recorder.calls()), expected);
    EXPECT_EQ(CallArgs(recorder.calls(), "settextjustify"), (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_EQ(CallArgs(recorder.calls(), "bar"),
              (std::vector<std::vector<int>>{{100, 20, 539, 160}, {101, 21, 538, 160}}));
}

// The picture the menu waits on, written to screens_pictures/ for a look by eye.
TEST(TitleScreen, FinalPictureHoldsOnlyTheLightGreenTitleInTheBox) {
    const std::filesystem::path outDir = "screens_pictures";
    std::filesystem::create_directories(outDir);
    platform::HeadlessHost host("untilkey\nshot title\n", outDir);
    platform::runHeadless(host, [] {
        EnterMenuGraphics();
        DrawTitleScreen(0, 65535);
        readKeyCode();
    });
    ASSERT_EQ(host.shots().count("title"), 1u);
    const platform::Shot& shot = host.shots().at("title");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 21; y < 160; ++y) {
        for (int x = 101; x < 539; ++x) {
            const int colour = shot.at(x, y);
            ASSERT_NE(colour, 2) << "green left at " << x << "," << y;
            if (colour != 10) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "no title in the box";
    EXPECT_NEAR((left + right) / 2.0, 320.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, 75.0, 12.0);
    EXPECT_GT(right - left, 200) << "the title is not at its largest size";
    EXPECT_EQ(shot.at(100, 20), 7);
    EXPECT_EQ(shot.at(539, 160), 7);
    EXPECT_EQ(testing_support::CountColour(shot, 2, 0, 0, 639, 479), 0);
    // Both counters as ink under their columns, five digits wider than one.
    const int zeroInk = testing_support::CountColour(shot, 9, 40, 265, 140, 295);
    const int fullInk = testing_support::CountColour(shot, 14, 500, 265, 600, 295);
    EXPECT_GT(zeroInk, 0);
    EXPECT_GT(fullInk, 4 * zeroInk);
}

}  // namespace
