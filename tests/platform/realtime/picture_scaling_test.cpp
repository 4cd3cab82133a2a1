// The 4:3 box in the window and the integer pre-scale that covers it.
#include "platform/realtime/picture_scaling.h"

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

}  // namespace
}  // namespace platform
