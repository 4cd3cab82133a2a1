// The title screen: its falling tone on the virtual clock, the texts it
// draws, and the picture it leaves for the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_host.h"
#include "platform/machine/services.h"
#include "screens/title_screen.h"
#include "shared/graphics_modes.h"
#include "tests/support/golden.h"
#include "tests/support/recorded_calls.h"
#include "tests/support/trace.h"

namespace {

using testing_support::ArgsOf;
using testing_support::DrawnText;
using testing_support::DrawnTexts;

void RunTitle(platform::HeadlessHost& host, std::uint16_t gamesWon1, std::uint16_t gamesWon2) {
    platform::runHeadless(host, [=] {
        EnterMenuGraphics();
        DrawTitleScreen(gamesWon1, gamesWon2);
    });
}

TEST(TitleScreen, ToneFallsIn40MsStepsAndThe0HzRequestKeeps32Hz) {
    platform::HeadlessHost host("wait 5000\n");
    RunTitle(host, 0, 0);

    const auto tones = testing_support::Events(host.trace(), "tone");
    const auto offs = testing_support::Events(host.trace(), "off");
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

// Each size flashes light green, then stays in green; the box is hatched
// again before the last title, so that only the last stays. The rest of the
// screen is in the final picture.
TEST(TitleScreen, GrowsTheTitleInItsBox) {
    platform::HeadlessHost host("wait 5000\n");
    platform::GraphicsRecorder recorder;
    RunTitle(host, 0, 65535);

    std::vector<DrawnText> expected;
    for (int size = 1; size <= 9; ++size) {
        expected.push_back({320, 75, 10, size, "ZoltBikes"});
        expected.push_back({320, 75, 2, size, "ZoltBikes"});
    }
    expected.push_back({320, 75, 10, 9, "ZoltBikes"});
    std::vector<DrawnText> texts = DrawnTexts(recorder.calls());
    texts.resize(std::min(texts.size(), expected.size()));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(ArgsOf(recorder.calls(), "bar"),
              (std::vector<std::vector<int>>{{100, 20, 539, 160}, {101, 21, 538, 160}}));
}

// The picture the menu waits on.
TEST(TitleScreen, FinalPicture) {
    platform::HeadlessHost host("untilkey\nshot title\n");
    platform::runHeadless(host, [] {
        EnterMenuGraphics();
        DrawTitleScreen(0, 65535);
        readKeyCode();
    });
    EXPECT_TRUE(testing_support::MatchesGolden(host.shots().at("title"), "title_with_0_and_65535_games"));
}

}  // namespace
