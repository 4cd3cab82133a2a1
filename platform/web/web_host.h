// The page host: runs the program in real time in a browser tab, on the
// page's own thread. The program yields to the page where it would block:
// when it runs ahead of real time, and while it waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/net_play.h"
#include "platform/realtime/realtime_host.h"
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

class WebHost final : public RealtimeHost {
public:
    explicit WebHost(RecordOrReplay keyUse = {});

    void speakerChanged(Nanoseconds at, int hz) override;

    // Ends the recording, if any, once the program has stopped.
    void programEnded() { keys.ended(network && network->end()); }
    // Ends the recording while the program goes on (its replay stops there).
    void recordingStopped() { keys.ended(true); }

    // Against another page: the session's keys go through `session` (null:
    // this keyboard alone again), and the clock keeps in step with it.
    void playAgainst(net::NetPlay* session);
    KeyTimeline& keyTimeline() { return keys.timeline(); }
    // The program starts now: the pace counts from here.
    void startPacing();
    // Shows a picture of the host's own for `span` of real time.
    void showFor(const Frame& picture, Nanoseconds span);

private:
    // The page gets its turn at least this often, however busy the program.
    static constexpr Nanoseconds longestBusy = 16'000'000;
    // The page's words on a match against another page are brought up to date this often.
    static constexpr Nanoseconds statusInterval = 1'000'000'000;
    // Held up this long by the other page, the program may have to say why.
    static constexpr Nanoseconds heldUpAfter = 400'000'000;
    // A hidden page is looked at again this often.
    static constexpr Nanoseconds hiddenWake = 1'000'000'000;

    void heard(Keystroke stroke);
    void show(const Frame& frame) override;
    void runningWork(Nanoseconds now) override;
    void waitAtMost(Nanoseconds timeout) override;
    void partnerServiced() override;
    // Gives the page its turn for at most `span`; the keys' repeats and the
    // sound are brought up to date after it.
    void yieldFor(Nanoseconds span);
    // Sleeps until real time `until`.
    void sleepUntil(Nanoseconds until);
    // Holds the program while the page is hidden; true when it was.
    bool holdWhileHidden();
    void sayWhyWaiting(const std::string& text);
    Nanoseconds untilNextRepeat(Nanoseconds timeout) const;
    static Nanoseconds soundStep(Nanoseconds timeout);

    WebAudio audio;
    CanvasDisplay display;
    WebKeyboard keyboard;
    Nanoseconds lastYieldAt = 0;
    net::NetPlay* network = nullptr;
    Nanoseconds nextStatusAt = 0;
    std::string waitShown;  // the words on the picture while it waits for the other page
};

}  // namespace platform
