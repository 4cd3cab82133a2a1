// The window program's command line.
#include "platform/sdl/window_options.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WindowOptions, ScalingIsSmoothUnlessIntegerIsAsked) {
    const struct {
        std::vector<std::string> args;
        Scaling scaling;
        bool help;
    } cases[] = {
        {{}, Scaling::smooth, false},
        {{"--scale", "integer"}, Scaling::integer, false},
        {{"--scale", "integer", "--scale", "smooth"}, Scaling::smooth, false},
        {{"--help"}, Scaling::smooth, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<WindowOptions> options = parseWindowOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->scaling, c.scaling);
        EXPECT_EQ(options->help, c.help);
    }
}

TEST(WindowOptions, ComputerRidersInTheirOrder) {
    std::string error;
    const std::optional<WindowOptions> options =
        parseWindowOptions({"--computer", "2", "--scale", "integer", "--computer", "1:5:9"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->computerRiders.size(), 2u);
    EXPECT_EQ(options->computerRiders[0].player, 2);
    EXPECT_EQ(options->computerRiders[0].choice.level, defaultComputerLevel);
    EXPECT_EQ(options->computerRiders[1].player, 1);
    EXPECT_EQ(options->computerRiders[1].choice.level, 5);
    EXPECT_EQ(options->computerRiders[1].choice.seed, 9u);
}

TEST(WindowOptions, BadArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--scale"}, "--scale needs smooth or integer"},
        {{"--scale", "sharp"}, "unknown scaling 'sharp'"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--scale", "integer", "extra"}, "unknown option 'extra'"},
        {{"--computer"}, "the player is 1 or 2, not ''"},
        {{"--computer", "3"}, "the player is 1 or 2, not '3'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseWindowOptions(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace platform
