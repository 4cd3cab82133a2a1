// The skeleton of a host that runs the program in real time (the window and
// the page): the clock is paced against real time, the picture is latched
// at every retrace of the virtual clock, real work happens at most every
// workInterval, and a wait for a key sleeps until a keystroke, a retrace or
// idleWake; against another machine, the clock keeps in step with it. Each
// host fills in how it shows a frame, what its work is and how it sleeps.
#pragma once

#include <string>

#include "platform/display/frame_latch.h"
#include "platform/machine/host.h"
#include "platform/realtime/clock_partner.h"
#include "platform/realtime/host_keys.h"
#include "platform/realtime/pacer.h"

namespace platform {

class RealtimeHost : public Host {
public:
    void clockAdvanced(Nanoseconds now) final;
    void waitForKeystroke() final;
    // The window or the canvas is there from the start.
    bool openDisplay(int width, int height, std::string& whyNot) final;
    void displayModeChanged() final;

protected:
    explicit RealtimeHost(RecordOrReplay keyUse) : keys(keyUse) {}

    // Real work happens this often at most, in virtual time, besides retraces.
    static constexpr Nanoseconds workInterval = 2'000'000;
    // While the program waits for a key, the clock is brought up to date this often.
    static constexpr Nanoseconds idleWake = 500'000'000;

    // A retrace is due at virtual time `at`, before its picture is latched.
    virtual void retraceDue(Nanoseconds) {}
    // Shows the picture latched at a retrace, when it changed.
    virtual void show(const Frame& frame) = 0;
    // Work while the program runs: events, key repeats, sound, the pace.
    virtual void runningWork(Nanoseconds now) = 0;
    // Waiting for a key: sleeps at most `timeout` of real time, doing the
    // host's work meanwhile.
    virtual void waitAtMost(Nanoseconds timeout) = 0;
    // The partner has done its work (at every work and every look of a wait).
    virtual void partnerServiced() {}

    // From now on the clock keeps in step with `partner` (null: alone again).
    void keepInStepWith(ClockPartner* partner) { stepPartner = partner; }

    bool waitingForKey() const { return waiting; }
    // The picture latched at the last retrace: what the monitor shows.
    const Frame& latchedFrame() const { return latch.frame(); }

    Pacer pacer;
    // Every keystroke heard enters the buffer through it, at a point a
    // recording can name.
    HostKeys keys;

private:
    void work(Nanoseconds now);
    // The picture the monitor would show from this retrace on.
    void latchRetrace(Nanoseconds now);
    void servicePartner(Nanoseconds now);

    ClockPartner* stepPartner = nullptr;
    FrameLatch latch;
    Nanoseconds nextWorkAt = 0;
    Nanoseconds nextRetraceAt = 0;
    Nanoseconds lastLatchAt = -1;
    bool waiting = false;
};

}  // namespace platform
