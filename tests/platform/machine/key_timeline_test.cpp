// The key timeline: keystrokes enter the buffer at the advance that reaches
// their stamp, and a timeline observed in one run replays it exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/machine/key_timeline.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"

namespace {

using platform::Keystroke;
using platform::KeyTimeline;
using platform::Nanoseconds;
using platform::TimedKeystroke;

constexpr Keystroke character(char c) { return Keystroke{static_cast<std::uint8_t>(c), 0}; }

// What the program saw: each code read, with the clock when it read it.
using Reads = std::vector<std::pair<Nanoseconds, int>>;

// Polls like the round loop (with zero-cost pauses, so that several advances
// share one time) and then blocks like a prompt, reading `count` codes.
Reads RunProgram(platform::Host& host, int count) {
    Reads reads;
    platform::runProgram(host, [&] {
        while (static_cast<int>(reads.size()) < count) {
            for (int poll = 0; poll < 3; ++poll) {
                waitMilliseconds(0);
                if (keyWaiting()) reads.emplace_back(platform::now(), readKeyCode());
                waitMilliseconds(static_cast<std::uint16_t>(poll));
            }
            reads.emplace_back(platform::now(), readKeyCode());
        }
    });
    return reads;
}

// Plays a timeline as every host does while the program waits.
struct ReplayHost : platform::NullHost {
    KeyTimeline timeline;
    ReplayHost() { platform::attachKeyTimeline(&timeline); }
    void waitForKeystroke() override {
        const auto next = timeline.nextAt();
        if (!next) throw platform::ProgramStop{0, true};
        platform::advanceClockTo(*next);
    }
};

// Hears a key at chosen advances (some sharing a time with the advance
// before), and one while the program waits, 3 ms of real time later.
struct LiveHost : ReplayHost {
    std::set<int> hearAt;
    int advances = 0;
    char nextKey = 'a';
    std::vector<TimedKeystroke> observed;
    LiveHost() {
        timeline.observe([this](const TimedKeystroke& entered) { observed.push_back(entered); });
    }
    void clockAdvanced(Nanoseconds now) override {
        if (hearAt.count(++advances)) timeline.add({platform::liveStamp(now), character(nextKey++)});
    }
    void waitForKeystroke() override {
        timeline.add({platform::liveStamp(platform::now() + 3'000'000), character(nextKey++)});
        ReplayHost::waitForKeystroke();
    }
};

TEST(KeyTimeline, AnObservedRunReplaysExactly) {
    LiveHost live;
    live.hearAt = {2, 3, 4, 9, 10, 11, 12, 30, 31};
    const Reads liveReads = RunProgram(live, 14);
    ASSERT_EQ(liveReads.size(), 14u);

    ReplayHost replay;
    for (const TimedKeystroke& entered : live.observed) replay.timeline.add(entered);
    EXPECT_EQ(RunProgram(replay, 14), liveReads);
}

TEST(KeyTimeline, KeysEnterAtTheAdvanceReachingTheirStamp) {
    struct SeesBuffer : ReplayHost {
        std::vector<std::pair<Nanoseconds, bool>> seen;
        void clockAdvanced(Nanoseconds now) override { seen.emplace_back(now, !platform::keyboardEmpty()); }
    } host;
    platform::startMachine(host);
    host.timeline.add({5, character('x')});
    // Stamped earlier than the key before it: keeps its place after it.
    host.timeline.add({2, character('y')});
    platform::chargeTime(4);
    platform::chargeTime(0);
    platform::chargeTime(1);
    EXPECT_EQ(host.seen, (std::vector<std::pair<Nanoseconds, bool>>{{4, false}, {4, false}, {5, true}}));
    EXPECT_EQ(readKeyCode(), 'x');
    EXPECT_EQ(readKeyCode(), 'y');
    EXPECT_FALSE(host.timeline.nextAt());
}

TEST(KeyTimeline, AFullBufferDropsWhatTheObserversStillHear) {
    ReplayHost host;
    int heard = 0;
    host.timeline.observe([&](const TimedKeystroke&) { ++heard; });
    platform::startMachine(host);
    for (char c = 'a'; c < 'a' + 16; ++c) host.timeline.add({1, character(c)});
    platform::chargeTime(1);
    EXPECT_EQ(heard, 16);
    int inBuffer = 0;
    while (!platform::keyboardEmpty()) {
        readKeyCode();
        ++inBuffer;
    }
    EXPECT_EQ(inBuffer, 15);
}

TEST(KeyTimeline, IsFedWhileTheHostIsQuiet) {
    struct QuietHost : platform::NullHost {
        int heard = 0;
        void clockAdvanced(Nanoseconds now) override {
            ++heard;
            NullHost::clockAdvanced(now);
        }
    } host;
    platform::startMachine(host);
    platform::chargeTime(1);
    KeyTimeline timeline;
    platform::attachKeyTimeline(&timeline);
    timeline.add({3, character('q')});
    platform::chargeTime(1);
    EXPECT_TRUE(platform::keyboardEmpty());
    platform::chargeTime(1);
    EXPECT_FALSE(platform::keyboardEmpty());
    EXPECT_EQ(host.heard, 1);
}

TEST(KeyTimeline, ADestroyedTimelineIsNoLongerFed) {
    {
        KeyTimeline gone;
        platform::attachKeyTimeline(&gone);
        gone.add({0, character('z')});
    }
    platform::NullHost host;
    platform::startMachine(host);
    platform::chargeTime(1);
    EXPECT_TRUE(platform::keyboardEmpty());
}

}  // namespace
