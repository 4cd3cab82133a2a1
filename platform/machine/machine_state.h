// The machine's state behind platform/machine/machine.h, shared by the clock and the
// services. Private to the platform library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/machine/host.h"

namespace platform {

class BotSteering;

// A keystroke in the buffer, and whether a computer rider put it there.
struct BufferedKey {
    Keystroke key;
    bool byComputer = false;
};

// One key on its way for each computer rider.
constexpr std::size_t computerKeySlots = 2;

// A ring of the BIOS's keystroke slots, and beside them one for each
// computer rider: the computer's keystrokes wait at the front, so a person
// cannot keep them out of the key block by filling the buffer, and they
// take none of the person's room.
struct KeyBuffer {
    std::array<BufferedKey, keyBufferSize + computerKeySlots> slots{};
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t byComputer = 0;  // of `count`, all at the front
};

struct Machine {
    Nanoseconds clock = 0;
    // From this clock on an advance must do more than move the clock: the
    // host's quiet time, or at once while a key timeline is attached.
    Nanoseconds heededFrom = 0;
    Host* host = nullptr;
    Nanoseconds hostQuietUntil = 0;  // see quietUntil
    KeyBuffer keys;
    // The scan code of a two-code key whose 0 has been read.
    std::optional<std::uint8_t> pendingScanCode;
    // The code readKeyCode gave last came from a computer rider's keystroke.
    bool lastCodeByComputer = false;
    // By player number; level 0 where a person rides.
    ComputerChoice computerRiders[3] = {};
    // The bot programs steering players, owned by the host.
    BotSteering* bots[3] = {};
    // Matches each computer rider has started, for its seed of the next.
    std::uint32_t computerMatches[3] = {};
    // The last platform call was keyWaiting answering false.
    bool pollingForKey = false;
    int speakerHz = 0;
    std::uint32_t randomState = 0;
};

// Constant-initialised, so reaching it costs no guard on the hot path of
// every graphics call.
extern Machine machineState;
inline Machine& machine() { return machineState; }
std::optional<BufferedKey> popKeystroke();

// Sets heededFrom after the host's quiet time or the attached key timeline
// changed.
void updateHeededFrom();
// Feeds the attached key timeline and tells the host if it is listening:
// what an advance does beyond moving the clock.
void heedClock();

// advanceClockTo, inline for the graphics calls, which advance the clock
// thousands of times a frame while mostly nothing listens.
inline void moveClockTo(Nanoseconds when) {
    Machine& m = machine();
    m.clock = std::max(m.clock, when);
    if (m.clock >= m.heededFrom) [[unlikely]] heedClock();
}

// chargeTime, inline.
inline void chargeClock(Nanoseconds cost) {
    machine().pollingForKey = false;
    moveClockTo(machine().clock + cost);
}

}  // namespace platform
