// Key repeat as the PC keyboard made it, whatever the host's settings: the
// key pressed last repeats after 500 ms, then 30 times a second, until it is
// released; releasing it stops the repeat even if other keys are still held.
#pragma once

#include <algorithm>
#include <optional>

#include "platform/machine/host.h"

namespace platform {

class Typematic {
public:
    static constexpr Nanoseconds delay = 500'000'000;
    static constexpr int ratePerSecond = 30;
    // Repeats owed at once after a stall, at most: the BIOS buffer's size.
    static constexpr int maxBurst = keyBufferSize;

    // `key` (any host key id) went down at `at`. Its keystroke may be unknown
    // until the host's text input delivers it (bind).
    void pressed(int key, std::optional<Keystroke> stroke, Nanoseconds at);
    // Gives the key pressed last its keystroke, if it has none yet.
    void bind(Keystroke stroke);
    void released(int key);
    // Focus lost: the host will not report the releases.
    void releaseAll() { held.reset(); }
    // Calls emit(stroke) for every repeat due by `now`.
    template <typename Emit>
    void repeatsDue(Nanoseconds now, Emit&& emit);
    // When the next repeat is due, if one will be.
    std::optional<Nanoseconds> nextRepeatAt() const;

private:
    struct HeldKey {
        int key = 0;
        std::optional<Keystroke> stroke;
        Nanoseconds pressedAt = 0;
        long repeats = 0;  // repeats made so far
    };
    Nanoseconds repeatTime(long index) const;
    // How many repeat times fall at or before `now`.
    long repeatsBy(Nanoseconds now) const;
    std::optional<HeldKey> held;
};

template <typename Emit>
void Typematic::repeatsDue(Nanoseconds now, Emit&& emit) {
    if (!held || !held->stroke) return;
    const long due = repeatsBy(now);
    for (long i = std::max(held->repeats, due - maxBurst); i < due; ++i) emit(*held->stroke);
    held->repeats = std::max(held->repeats, due);
}

}  // namespace platform
