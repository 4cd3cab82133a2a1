// Pacing against real time and the retrace timetable.
#include "platform/realtime/pacer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Nanoseconds ms = nsPerMs;

TEST(Pacer, SleepsWhileTheProgramIsAheadAndNeverRacesWhenFarBehind) {
    Pacer pacer;
    // Ties virtual 0 to real 1000 ms. The sleep is virtual time passed less real time passed since
    // the tie: 120 - 100 = 20 ms in the first step.
    pacer.anchor(0, 1000 * ms);
    const struct {
        const char* what;
        Nanoseconds virtualNow, realNow, sleep;
    } steps[] = {
        {"ahead by 20 ms", 120 * ms, 1100 * ms, 20 * ms},
        {"in step", 150 * ms, 1150 * ms, 0},
        {"a little behind: catches up by not sleeping", 160 * ms, 1200 * ms, 0},
        {"then ahead again on the same tie", 230 * ms, 1220 * ms, 10 * ms},
        {"far behind: tied again where it is", 300 * ms, 1400 * ms, 0},
        {"so 10 ms later it is in step", 310 * ms, 1410 * ms, 0},
        {"and ahead means ahead of the new tie", 330 * ms, 1420 * ms, 10 * ms},
    };
    // One pacer runs through the steps in order. Being 40 ms behind keeps the tie; being 100 ms
    // behind moves it to virtual 300, real 1400 ms, which the later steps and realAt rely on.
    for (const auto& step : steps) EXPECT_EQ(pacer.sleepNeeded(step.virtualNow, step.realNow), step.sleep) << step.what;
    EXPECT_EQ(pacer.realAt(400 * ms), 1500 * ms);
    EXPECT_EQ(pacer.virtualAt(1500 * ms), 400 * ms);
}

TEST(Pacer, RetracesFallOnTheModesRate) {
    // Retrace n falls at n seconds / hz, rounded up, and the next is strictly after now. Counting
    // from zero keeps rounding from adding up: the 60th at 60 Hz is exactly 1000 ms.
    const struct {
        Nanoseconds now;
        int hz;
        Nanoseconds next;
    } cases[] = {
        {0, 60, 16'666'667},
        {16'666'666, 60, 16'666'667},
        {16'666'667, 60, 33'333'334},
        {0, 70, 14'285'715},
        {14'285'715, 70, 28'571'429},
        {1000 * ms, 70, 1000 * ms + 14'285'715},
        {999'999'999, 60, 1000 * ms},
    };
    for (const auto& c : cases) EXPECT_EQ(nextRetrace(c.now, c.hz), c.next) << c.now << " at " << c.hz;
}

}  // namespace
}  // namespace platform
