// Placing speaker changes stamped with virtual time in the sample stream.
#include "platform/audio/tone_timeline.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Nanoseconds ms = nsPerMs;
constexpr int rate = 48000;
constexpr std::int64_t latency = 10 * 48;  // samples in 10 ms

class ToneTimelineTest : public ::testing::Test {
protected:
    ToneTimeline timeline{rate, 10 * ms, 2 * ms};
};

TEST_F(ToneTimelineTest, FirstChangeGoesLatencyAfterTheCommittedEnd) {
    EXPECT_EQ(timeline.place(1000 * ms, 256, 5000, 5000), 5000 + latency);
}

TEST_F(ToneTimelineTest, WithinASoundPositionsFollowVirtualTimeExactly) {
    // Changes every 41.667 us for two seconds: no rounding may add up, even
    // while the output's committed end wobbles by a few samples.
    const std::int64_t base = timeline.place(0, 300, 0, 0);
    for (int i = 1; i <= 48000; ++i) {
        const Nanoseconds at = i * Nanoseconds{41'667};
        const std::int64_t head = at * rate / 1'000'000'000 + (i % 7) - 3;
        const std::int64_t expected = base + (at * rate + 500'000'000) / 1'000'000'000;
        ASSERT_EQ(timeline.place(at, 300 + i % 500, head, head), expected) << i;
    }
}

TEST_F(ToneTimelineTest, AChangeThatWouldBeLateIsPlacedAfreshAhead) {
    timeline.place(0, 256, 0, 0);
    // The program fell 50 ms behind: its next change is moved, not dropped.
    const std::int64_t head = 100 * 48 + 50 * 48;
    EXPECT_EQ(timeline.place(100 * ms, 0, 100 * 48, head), head + latency);
    // and the ones after it keep their spacing from there.
    EXPECT_EQ(timeline.place(140 * ms, 512, 140 * 48, head + 40 * 48), head + latency + 40 * 48);
}

TEST_F(ToneTimelineTest, DriftIsCorrectedOnlyInASilence) {
    timeline.place(0, 256, 0, 0);
    // The output ran 8 ms fast against the real clock during the tone: the
    // off keeps its exact place ...
    EXPECT_EQ(timeline.place(200 * ms, 0, 208 * 48, 208 * 48), 200 * 48 + latency);
    // ... and the next tone, after the silence, is tied again.
    EXPECT_EQ(timeline.place(500 * ms, 256, 508 * 48, 508 * 48), 508 * 48 + latency);
}

TEST_F(ToneTimelineTest, SmallDriftLeavesSilencesTheirLength) {
    timeline.place(0, 256, 0, 0);
    timeline.place(200 * ms, 0, 200 * 48 + 20, 200 * 48 + 20);
    EXPECT_EQ(timeline.place(500 * ms, 256, 500 * 48 + 40, 500 * 48 + 40), 500 * 48 + latency);
}

TEST_F(ToneTimelineTest, AProgramAheadOfTimeIsHeardWhenItMeantIt) {
    // The change comes 3 ms before its real time: it keeps the full latency
    // from then, not from now.
    EXPECT_EQ(timeline.place(0, 256, 1000 + 3 * 48, 1000), 1000 + 3 * 48 + latency);
}

TEST_F(ToneTimelineTest, LongSpansDoNotOverflow) {
    timeline.place(0, 256, 0, 0);
    const Nanoseconds week = 7LL * 24 * 3600 * 1000 * ms;
    EXPECT_EQ(timeline.samplesIn(week), 7LL * 24 * 3600 * rate);
    EXPECT_EQ(timeline.samplesIn(10'417), 1);  // 0.50002 samples round up
    EXPECT_EQ(timeline.samplesIn(10'416), 0);
}

}  // namespace
}  // namespace platform
