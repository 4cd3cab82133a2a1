// The window host: runs the program in real time in one window, with the
// keyboard and the speaker of the host machine.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/net_play.h"
#include "platform/realtime/realtime_host.h"
#include "platform/sdl/gamepad_input.h"
#include "platform/sdl/keyboard_input.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"

namespace platform {

// SDL itself, for the life of the host.
class SdlLibrary {
public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

class SdlHost final : public RealtimeHost {
public:
    // Esc held this long leaves a replay; no other key does anything in one.
    static constexpr Nanoseconds leaveReplayHold = 1'000'000'000;

    // The host with its window open, or null with SDL's reason when no window
    // can be opened.
    static std::unique_ptr<SdlHost> open(std::string& whyNot, Scaling scaling = Scaling::smooth,
                                         RecordOrReplay keyUse = {});
    ~SdlHost() override;

    void speakerChanged(Nanoseconds at, int hz) override;
    // Beside the executable, so that it runs from anywhere in a build tree.
    std::string fallbackFileDirectory() const override;

    // Play against another machine, before the program runs: shows that it
    // waits, and for what, until both sides start, the session ends before
    // (a refusal, a call nobody answered) or the player gives up.
    enum class NetworkStart { started, failed, ended, cancelled };
    NetworkStart startNetworkPlay(const net::NetOptions& options, std::string& whyNot);
    // Leaves the session and plays on this keyboard alone from then on. When
    // the session ended on its own (not the program, nor the window), says
    // why in the window for a few seconds (and where `recording` is, if
    // given: the match kept for a bug report) and gives the reason.
    std::optional<net::EndReason> leaveNetworkPlay(const std::filesystem::path& recording);

    // Ends the recording, if any, once the program has stopped; nothing
    // after is recorded.
    void programEnded();
    // The player closed the window (or its signal, SIGTERM or SIGINT, came).
    bool closed() const { return keys.stopped(); }

private:
    explicit SdlHost(RecordOrReplay keyUse);

    void retraceDue(Nanoseconds at) override;
    void show(const Frame& frame) override;
    void runningWork(Nanoseconds now) override;
    void waitAtMost(Nanoseconds timeout) override;
    // The session's status in the window's title.
    void partnerServiced() override;

    void pumpEvents();
    void handle(const SDL_Event& event);
    // Sleeps until real time `until`, handling events meanwhile.
    void sleepUntil(Nanoseconds until);
    // Waits for one event at most `timeout`; false when none came.
    bool waitForEvent(Nanoseconds timeout);
    // A keystroke from the keyboard or a pad, heard now.
    void heard(Keystroke stroke);
    // Key repeats of the keyboard and the pads.
    void repeatsDue();
    std::optional<Nanoseconds> nextRepeatAt() const;
    void handleReplayKey(const SDL_Event& event);
    void leaveReplayIfEscapeHeld();
    // The program is held up by the other machine: the window says so until
    // stallOver().
    void noteStall();
    void stallOver();
    // Shows `lines` until `seconds` have passed, handling events.
    void showNotice(const std::vector<std::string>& lines, Nanoseconds span);

    SdlLibrary library;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlDisplay> display;
    KeyboardInput keyboard;
    GamepadInput gamepads;
    std::unique_ptr<net::NetPlay> network;
    Nanoseconds nextTitleAt = 0;  // real time
    bool stallShown = false;
    std::optional<Nanoseconds> escapeDownAt;  // real time, while replaying
};

}  // namespace platform
