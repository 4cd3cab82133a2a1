// The machine's state behind platform/machine.h, shared by the clock and the
// services. Private to the platform library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace platform {

// A keystroke in the buffer, and whether a computer rider put it there.
struct BufferedKey {
    Keystroke key;
    bool byComputer = false;
};

// A ring of the BIOS's keystroke slots.
struct KeyBuffer {
    std::array<BufferedKey, keyBufferSize> slots{};
    std::size_t first = 0;
    std::size_t count = 0;
};

struct Machine {
    Nanoseconds clock = 0;
    Host* host = nullptr;
    Nanoseconds hostQuietUntil = 0;  // see quietUntil
    KeyBuffer keys;
    // The scan code of a two-code key whose 0 has been read.
    std::optional<std::uint8_t> pendingScanCode;
    // The code readKeyCode gave last came from a computer rider's keystroke.
    bool lastCodeByComputer = false;
    // By player number; level 0 where a person rides.
    ComputerChoice computerRiders[3] = {};
    // The last platform call was keyWaiting answering false.
    bool pollingForKey = false;
    int speakerHz = 0;
    std::uint32_t randomState = 0;
};

Machine& machine();
std::optional<BufferedKey> popKeystroke();

}  // namespace platform
