// The 4:3 box in the window, the integer pre-scale that covers it, and the
// integer box of the sharp option.
#include "platform/display/picture_scaling.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PictureScaling, LetterboxIsTheLargestCentredFourByThree) {
    const struct {
        int width, height;
        Box box;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},   {1280, 960, {0, 0, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
        {800, 800, {0, 100, 800, 600}}, {1001, 750, {0, 0, 1000, 750}}, {1, 1, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(letterbox(c.width, c.height), c.box) << c.width << "x" << c.height;
}

TEST(PictureScaling, PrescaleCoversTheBoxWithWholeFactors) {
    const struct {
        int width, height;
        Box box;
        Factors factors;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}, {1, 1}},
        {640, 480, {0, 0, 1280, 960}, {2, 2}},
        {640, 200, {0, 0, 1280, 960}, {2, 5}},   // the low mode's rows stretched 2.4 times
        {640, 200, {240, 0, 1440, 1080}, {3, 6}},
        {640, 480, {0, 0, 1000, 750}, {2, 2}},
        {640, 480, {0, 0, 320, 240}, {1, 1}},    // a small window never scales below 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prescaleFactors(c.width, c.height, c.box), c.factors) << c.width << "x" << c.height << " in "
                                                                        << c.box.width << "x" << c.box.height;
    }
}

TEST(PictureScaling, IntegerBoxKeepsFourByThreeAsNearAsWholeFactorsAllow) {
    const struct {
        int pictureWidth, pictureHeight, width, height;
        std::optional<Box> box;
    } cases[] = {
        {640, 480, 640, 480, Box{0, 0, 640, 480}},
        {640, 480, 1920, 1080, Box{320, 60, 1280, 960}},
        {640, 480, 1000, 1080, Box{180, 300, 640, 480}},  // too narrow for 2x2
        {640, 200, 1920, 1080, Box{320, 40, 1280, 1000}},  // 2x5: 4 % wide of 4:3
        {640, 200, 1280, 960, Box{0, 80, 1280, 800}},      // 2x4, the nearest below 960
        {640, 200, 640, 480, Box{0, 40, 640, 400}},
        {640, 200, 2560, 1440, Box{320, 20, 1920, 1400}},  // 3x7
        {640, 200, 3840, 2160, Box{640, 80, 2560, 2000}},  // 4x10, larger than 3x7, both within 5 %
        // Between factors none comes near: 1x2, a fifth wide, rather than 1x3, a fifth narrow.
        {640, 200, 1000, 700, Box{180, 150, 640, 400}},
        {640, 200, 1000, 1080, Box{180, 340, 640, 400}},
        {640, 200, 1366, 768, Box{363, 184, 640, 400}},
        {640, 480, 600, 480, std::nullopt},
        {640, 200, 1920, 150, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerBox(c.pictureWidth, c.pictureHeight, c.width, c.height), c.box)
            << c.pictureWidth << "x" << c.pictureHeight << " in " << c.width << "x" << c.height;
    }
}

TEST(PictureScaling, StartWindowFitsTheDesktopComfortably) {
    const struct {
        Scaling scaling;
        int usableWidth, usableHeight;
        WindowSize size;
    } cases[] = {
        {Scaling::smooth, 1366, 768, {868, 651}},
        {Scaling::smooth, 1600, 900, {1020, 765}},
        {Scaling::smooth, 1280, 1024, {1088, 816}},  // as wide as the desktop allows
        {Scaling::smooth, 1920, 1080, {1280, 960}},  // twice 640x480, within a tenth of 1224x918
        {Scaling::smooth, 1920, 1200, {1280, 960}},
        {Scaling::smooth, 800, 600, {640, 480}},     // near 680x510
        {Scaling::smooth, 2560, 1440, {1632, 1224}},
        {Scaling::smooth, 800, 530, {600, 450}},     // 640x480 would not fit with its frame
        {Scaling::smooth, 100, 100, {160, 120}},
        {Scaling::integer, 1366, 768, {640, 480}},
        {Scaling::integer, 1920, 1080, {1280, 960}},
        {Scaling::integer, 1280, 1024, {640, 480}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startWindowSize(c.scaling, c.usableWidth, c.usableHeight), c.size)
            << c.usableWidth << "x" << c.usableHeight;
    }
}

}  // namespace
}  // namespace platform
