// The speaker's timer counter in the square-wave mode, against edge times
// worked out by hand from the chip's data sheet.
#include "platform/audio/speaker_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct Edge {
    std::int64_t pulse;
    bool high;
    bool operator==(const Edge&) const = default;
};

// The edges before pulse `until`, passed in order.
void collectEdges(SpeakerTimer& timer, std::int64_t until, std::vector<Edge>& edges) {
    while (timer.sounding() && timer.nextEdge() < until) {
        edges.push_back({timer.nextEdge(), !timer.high()});
        timer.passEdge();
    }
}

TEST(SpeakerTimer, NewCountsWaitForTheHalfCycleUnderWay) {
    SpeakerTimer timer;
    std::vector<Edge> edges;
    // Mode and count 10 written before pulse 1: the output is high at once,
    // the counter takes 10 at pulse 1 and counts down by 2, so each half
    // lasts 5 pulses.
    timer.start(1, 10);
    EXPECT_TRUE(timer.high());
    // 7 written before pulse 13, in the high half 11..16: that half keeps
    // its length. An odd count's low half is (7 - 1) / 2 = 3 pulses and its
    // high half (7 + 1) / 2 = 4.
    collectEdges(timer, 13, edges);
    timer.write(7);
    // 4 before pulse 24 and 9 before 25, both in the low half 23..26: only
    // the latest is taken up at 26, high 5 and low 4 pulses.
    collectEdges(timer, 24, edges);
    timer.write(4);
    collectEdges(timer, 25, edges);
    timer.write(9);
    // 6 written just before the edge at pulse 35: that edge takes it up.
    collectEdges(timer, 35, edges);
    timer.write(6);
    // Gate and speaker off before pulse 43: no edge after that.
    collectEdges(timer, 43, edges);
    timer.stop();
    collectEdges(timer, 1000, edges);
    const std::vector<Edge> expected{{6, false},  {11, true}, {16, false}, {19, true}, {23, false},
                                     {26, true},  {31, false}, {35, true}, {38, false}, {41, true}};
    EXPECT_EQ(edges, expected);
    EXPECT_FALSE(timer.sounding());
}

TEST(SpeakerTimer, CountZeroIsTheLongestCycle) {
    SpeakerTimer timer;
    timer.start(0, 0);
    EXPECT_EQ(timer.nextEdge(), 32768);
    timer.passEdge();
    EXPECT_EQ(timer.nextEdge(), 65536);
}

TEST(SpeakerTimer, CountsForTonesTruncateTheClockOverTheFrequency) {
    const struct {
        int hz;
        std::uint16_t count;
    } cases[] = {{200, 5965}, {256, 4660}, {512, 2330}, {800, 1491}, {19, 62799}, {18, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpeakerTimer::countFor(c.hz), c.count) << c.hz << " Hz";
}

}  // namespace
}  // namespace platform
