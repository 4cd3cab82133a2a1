// The emulated PC behind the game's calls: one virtual clock, the keyboard
// buffer, the speaker and the host that turns them into a window or a trace.
// Game code never includes this; hosts, the graphics layer and tests do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Virtual time, nanoseconds since the program started.
using Nanoseconds = std::int64_t;
constexpr Nanoseconds nsPerMs = 1'000'000;
constexpr Nanoseconds nsPerSecond = 1'000'000'000;

// A keystroke as the BIOS buffered it: a character code, or 0 and a scan code.
struct Keystroke {
    std::uint8_t code = 0;
    std::uint8_t scanCode = 0;
};
// Keystrokes the BIOS buffer holds, as the PC's did.
constexpr int keyBufferSize = 15;

// The picture a mode shows: one palette index (0..15) per pixel, row-major.
// pixels is null on the text screen (no mode open).
struct Picture {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Thrown to unwind the game when the program ends; game code holds no
// resources, so unwinding through it is safe.
struct ProgramStop {
    int exitCode = 0;
    bool byHost = false;  // the host stopped it (script ended, window closed)
};

// What a host must provide. All calls come on the program's one thread.
class Host {
public:
    virtual ~Host() = default;
    // The clock moved to `now`. The SDL host paces real time here and
    // latches retraces; the headless host runs its script. May throw ProgramStop.
    virtual void clockAdvanced(Nanoseconds now) = 0;
    // The program waits for a key with none queued. Return once a keystroke
    // is in the buffer (the host may advance the clock while waiting) or
    // throw ProgramStop.
    virtual void waitForKeystroke() = 0;
    // The speaker changed at virtual time `at`: hz > 18 sounds, 0 is silence.
    virtual void speakerChanged(Nanoseconds at, int hz) = 0;
    // A graphics mode needs a display. Returns false, with the host's reason,
    // when there is none; the mode then stays closed.
    virtual bool openDisplay(int width, int height, std::string& whyNot) = 0;
    // The picture shown changed mode (initgraph, closegraph). Optional.
    virtual void displayModeChanged() {}
    // Where else to look for the run-time files of a relative path when the
    // current directory lacks it; empty for nowhere else.
    virtual std::string fallbackFileDirectory() const { return {}; }
};

// A host with no display of its own, for tests and benchmarks: the clock runs
// free, displays always open, and waiting for a key with none queued stops
// the program (ProgramStop with byHost set).
class NullHost : public Host {
public:
    void clockAdvanced(Nanoseconds) override {}
    void waitForKeystroke() override { throw ProgramStop{0, true}; }
    void speakerChanged(Nanoseconds, int) override {}
    bool openDisplay(int, int, std::string&) override { return true; }
};

// Resets the whole machine (clock 0, generator state 0, empty keyboard,
// silence, graphics closed) and attaches `host`.
void startMachine(Host& host);
// Starts the machine on `host`, runs `entry` and returns its exit code: the
// code of exitProgram, 1 for a graphics failure, 0 when the host stopped it.
int runProgram(Host& host, const std::function<void()>& entry);
// Runs the program on the host this executable was linked with (SDL or
// headless); each host library defines it. argv is the host's, not the game's.
int runOnHost(int argc, char** argv, void (*entry)());

Host& currentHost();
Nanoseconds now();
// Advances the clock by a modelled cost and tells the host.
void chargeTime(Nanoseconds cost);
// Moves the clock forward to `when` (hosts, while the program waits for a key).
void advanceClockTo(Nanoseconds when);

// The BIOS keyboard buffer: keyBufferSize keystrokes; a keystroke that finds
// it full is dropped. Returns false when dropped.
bool pushKeystroke(Keystroke key);
// No code can be read: buffer empty and no scan code pending.
bool keyboardEmpty();
// The speaker as it is now: the tone in Hz, 0 for silence.
int speakerHz();

// The picture on the visible page, and on any page of the open mode
// (graphics layer). Both are the text screen (null pixels) with no mode open.
Picture visiblePicture();
Picture pagePicture(int page);
// Retrace rate of the open mode in Hz (60 at 640x480, 70 at 640x200), 0 for text.
int refreshRateHz();

// Closes the graphics and forgets all drawing state, as on a fresh start.
// Defined by the graphics layer (platform/vga.h); startMachine calls it.
void resetGraphics();

// Ends the program because graphics are not initialised: the library's
// message on standard output, `why` on standard error, exit code 1.
[[noreturn]] void failGraphicsNotInitialized(const std::string& why);

}  // namespace platform
