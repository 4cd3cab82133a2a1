// A recording played as a key timeline reaches the program exactly as the
// runner plays it as a script.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/machine/key_timeline.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"
#include "platform/scripts/recording.h"

namespace {

using platform::Nanoseconds;

// Plays a recording as the window host does: the timeline feeds the keys,
// a wait moves the clock on to what is due, and the end stops the program.
struct TimelineHost : platform::NullHost {
    platform::KeyTimeline timeline;
    Nanoseconds endsAt;
    platform::Recording recording;
    explicit TimelineHost(platform::Recording played) : endsAt(played.endsAt), recording(std::move(played)) {
        platform::attachKeyTimeline(&timeline);
        timeline.drawFrom([this] { return recording.keys.next(); });
    }
    void clockAdvanced(Nanoseconds now) override {
        if (now >= endsAt) throw platform::ProgramStop{0, true};
    }
    void waitForKeystroke() override { platform::advanceClockTo(timeline.nextAt().value_or(endsAt)); }
};

// What the program saw, and when it was stopped.
struct Seen {
    std::vector<std::pair<Nanoseconds, int>> reads;
    Nanoseconds stoppedAt = 0;
    bool operator==(const Seen&) const = default;
};

Seen Play(platform::Host& host) {
    Seen seen;
    platform::runProgram(host, [&] {
        for (int round = 0;; ++round) {
            // A tick's poll, then a prompt that blocks.
            for (int tick = 0; tick < 5; ++tick) {
                waitMilliseconds(static_cast<std::uint16_t>(7 + round));
                while (keyWaiting()) seen.reads.emplace_back(platform::now(), readKeyCode());
            }
            seen.reads.emplace_back(platform::now(), readKeyCode());
        }
    });
    seen.stoppedAt = platform::now();
    return seen;
}

TEST(Recording, PlaysAsTheRunnerPlaysTheScript) {
    const std::vector<std::string> scripts = {
        "# header\nat 3.000001 a\nat 3.000001 Left\nat 70.5 b\nat 200\n",
        "key a\nwait 12\nkey b c\nshot here\nwait 100\nat 50 d\nwait 40\nat 400.25\n",
        "wait 31\nat 31 x code:35 scan:75\nat 31.000001 y\nwait 0\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        platform::HeadlessHost runner(script);
        const Seen byRunner = Play(runner);
        TimelineHost timeline(platform::recordingFromScript(script));
        EXPECT_EQ(Play(timeline), byRunner);
    }
}

TEST(Recording, RefusesWhatOnlyTheRunnerCanPlay) {
    try {
        platform::recordingFromScript("key a\nuntilkey\n");
        ADD_FAILURE() << "accepted";
    } catch (const platform::ScriptError& error) {
        EXPECT_EQ(error.line, 2);
    }
    EXPECT_THROW(platform::recordingFromScript("at 5 a\nat 4 b\n"), platform::ScriptError);
    // Nothing to play is refused, not played as a session quit at once.
    for (const char* empty : {"", "\n\n", "# ZoltBikes 1.0 recording, made ...\n# options: none\n"}) {
        EXPECT_THROW(platform::recordingFromScript(empty), platform::ScriptError) << empty;
    }
}

}  // namespace
