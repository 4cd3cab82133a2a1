// The host's notice screens: every line fits, and only our own printable
// text is drawn.
#include "platform/display/notice_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

// The columns with any lit pixel, as [first, last]; {-1, -1} for none.
std::pair<int, int> litColumns(const Frame& frame) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < frame.width; ++x) {
        for (int y = 0; y < frame.height; ++y) {
            if (frame.at(x, y) == 0) continue;
            if (span.first < 0) span.first = x;
            span.second = x;
            break;
        }
    }
    return span;
}

// Runs of lit columns: one per character of a word in a legible font.
int litRuns(const Frame& frame) {
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < frame.width; ++x) {
        bool lit = false;
        for (int y = 0; y < frame.height && !lit; ++y) lit = frame.at(x, y) != 0;
        if (lit && !inRun) ++runs;
        inRun = lit;
    }
    return runs;
}

TEST(NoticePicture, EveryCharacterStandsApart) {
    EXPECT_EQ(litRuns(noticePicture({"47017"})), 5);
    EXPECT_EQ(litRuns(noticePicture({"[::1]:47017"})), 11);
    EXPECT_NE(noticePicture({"1"}), noticePicture({"I"}));
    EXPECT_NE(noticePicture({"0"}), noticePicture({"O"}));
}

TEST(NoticePicture, LongLinesWrapToFitAndStayCentred) {
    const Frame frame = noticePicture({"Waiting", std::string(200, 'W'), "a path/without/any/spaces/" + std::string(90, 'x')});
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    const auto [first, last] = litColumns(frame);
    EXPECT_GE(first, 16);
    EXPECT_LE(last, 640 - 16);
    EXPECT_NEAR(first + last, 640, 8);
    // The first line in white, the others in light green.
    EXPECT_TRUE(std::count(frame.pixels.begin(), frame.pixels.end(), 15) > 0);
    EXPECT_TRUE(std::count(frame.pixels.begin(), frame.pixels.end(), 10) > 0);
}

TEST(NoticePicture, OnlyPrintableTextIsDrawn) {
    EXPECT_EQ(noticePicture({"port 47017"}), noticePicture({"port\x01 47\x7f" "017\xc3\xa9"}));
    EXPECT_TRUE(litColumns(noticePicture({"\n\t\x1b"})).first < 0);
}

}  // namespace
}  // namespace platform
