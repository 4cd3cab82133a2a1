// The skeleton of a host that runs the program in real time (the window and
// the page): the clock is paced against real time, the picture is latched
// at every retrace of the virtual clock, real work happens at most every
// workInterval, and a wait for a key sleeps until a keystroke, a retrace or
// idleWake. Each host fills in how it shows a frame, what its work is and
// how it sleeps.
#pragma once

#include <string>

#include "platform/machine/host.h"
#include "platform/realtime/frame_latch.h"
#include "platform/realtime/pacer.h"
#include "platform/realtime/session_keys.h"

namespace platform {

class RealtimeHost : public Host {
public:
    void clockAdvanced(Nanoseconds now) final;
    void waitForKeystroke() final;
    // The window or the canvas is there from the start.
    bool openDisplay(int width, int height, std::string& whyNot) final;
    void displayModeChanged() final;

protected:
    explicit RealtimeHost(KeySession session) : keys(session) {}

    // Real work happens this often at most, in virtual time, besides retraces.
    static constexpr Nanoseconds workInterval = 2'000'000;
    // While the program waits for a key, the clock is brought up to date this often.
    static constexpr Nanoseconds idleWake = 500'000'000;

    // Every advance of the clock, before anything else.
    virtual void advancing(Nanoseconds) {}
    // A retrace is due at virtual time `at`, before its picture is latched.
    virtual void retraceDue(Nanoseconds) {}
    // Shows the picture latched at a retrace, when it changed.
    virtual void show(const Frame& frame) = 0;
    // Every work, also while the program waits for a key.
    virtual void everyWork(Nanoseconds) {}
    // Work while the program runs: events, key repeats, sound, the pace.
    virtual void runningWork(Nanoseconds now) = 0;
    // Waiting for a key: the furthest the clock may go, real time allowing `reached`.
    virtual Nanoseconds waitLimit(Nanoseconds reached) { return reached; }
    // Waiting for a key: sleeps at most `timeout` of real time, doing the
    // host's work meanwhile.
    virtual void waitAtMost(Nanoseconds timeout) = 0;

    bool waitingForKey() const { return waiting; }

    Pacer pacer;
    // Every keystroke heard enters the buffer through it, at a point a
    // recording can name.
    SessionKeys keys;

private:
    void work(Nanoseconds now);
    // The picture the monitor would show from this retrace on.
    void latchRetrace(Nanoseconds now);

    FrameLatch latch;
    Nanoseconds nextWorkAt = 0;
    Nanoseconds nextRetraceAt = 0;
    Nanoseconds lastLatchAt = -1;
    bool waiting = false;
};

}  // namespace platform
