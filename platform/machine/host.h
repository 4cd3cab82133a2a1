// The contract between the machine and a host: what a host provides (the
// Host interface), what it exchanges with the machine (virtual time,
// keystrokes, the computer riders chosen, pictures, the stop), and how a program is started on one.
// The machine's state is in platform/machine/machine.h.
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

// A rider the program steers, as a host chooses it for a run: its level
// (0: a person rides) and the seed of its own random generator.
struct ComputerChoice {
    int level = 0;
    std::uint32_t seed = 1;
};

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
    void clockAdvanced(Nanoseconds) override;  // asks to be left quiet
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
// The name the program's messages to the terminal begin with ("zoltbikes:
// ..."); the host that starts the program names itself.
void setProgramName(const char* name);
const char* programName();
// Runs the program on the host this executable was linked with (the window,
// the page or the runner); each host library defines it. argv is the host's,
// not the game's.
int runOnHost(int argc, char** argv, void (*entry)());

}  // namespace platform
