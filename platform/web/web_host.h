// The page host: runs the program in real time in a browser tab, on the
// page's own thread. The program yields to the page where it would block:
// when it runs ahead of real time, and while it waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/host.h"
#include "platform/realtime/frame_latch.h"
#include "platform/realtime/pacer.h"
#include "platform/realtime/session_keys.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keyboard.h"

namespace platform {

// Shows latched frames on the page's canvas.
class CanvasDisplay {
public:
    void show(const Frame& frame);

private:
    std::vector<std::uint32_t> rgba;
};

class WebHost : public Host {
public:
    explicit WebHost(KeySession session = {});

    void clockAdvanced(Nanoseconds now) override;
    void waitForKeystroke() override;
    void speakerChanged(Nanoseconds at, int hz) override;
    bool openDisplay(int width, int height, std::string& whyNot) override;
    void displayModeChanged() override;

    // Ends the recording, if any, once the program has stopped.
    void sessionEnded() { keys.ended(); }
    // Ends the recording while the program goes on (its replay stops there).
    void recordingStopped() { keys.ended(true); }

private:
    // Real work happens this often at most, in virtual time, besides retraces.
    static constexpr Nanoseconds workInterval = 2'000'000;
    // The page gets its turn at least this often, however busy the program.
    static constexpr Nanoseconds longestBusy = 16'000'000;
    // While the program waits for a key, the clock is brought up to date this often.
    static constexpr Nanoseconds idleWake = 500'000'000;
    // A hidden page is looked at again this often.
    static constexpr Nanoseconds hiddenWake = 1'000'000'000;

    void work(Nanoseconds now);
    void latchRetrace(Nanoseconds now);
    // Gives the page its turn for at most `span`; the keys' repeats and the
    // sound are brought up to date after it.
    void yieldFor(Nanoseconds span);
    // Sleeps until real time `until`.
    void sleepUntil(Nanoseconds until);
    // Holds the program while the page is hidden; true when it was.
    bool holdWhileHidden();
    Nanoseconds untilNextRepeat(Nanoseconds timeout) const;
    static Nanoseconds soundStep(Nanoseconds timeout);

    WebAudio audio;
    CanvasDisplay display;
    Pacer pacer;
    // Keys enter the buffer through it, at points a recording can name.
    SessionKeys keys;
    WebKeyboard keyboard;
    FrameLatch latch;
    Nanoseconds nextWorkAt = 0;
    Nanoseconds nextRetraceAt = 0;
    Nanoseconds lastLatchAt = -1;
    Nanoseconds lastYieldAt = 0;
    bool waitingForKey = false;
};

}  // namespace platform
