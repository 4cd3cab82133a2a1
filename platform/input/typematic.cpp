// The PC keyboard's repeat of the key pressed last.
#include "platform/input/typematic.h"

#include "platform/realtime/real_clock.h"

namespace platform {

void Typematic::pressed(int key, std::optional<Keystroke> stroke, Nanoseconds at) {
    held = HeldKey{key, stroke, at, 0};
}

void Typematic::bind(Keystroke stroke) {
    if (held && !held->stroke) held->stroke = stroke;
}

void Typematic::released(int key) {
    if (held && held->key == key) held.reset();
}

std::optional<Nanoseconds> Typematic::nextRepeatAt() const {
    if (!held || !held->stroke) return std::nullopt;
    return repeatTime(held->repeats);
}

// Counted from the press, so that the period's rounding never adds up.
Nanoseconds Typematic::repeatTime(long index) const {
    return held->pressedAt + delay + index * nsPerSecond / ratePerSecond;
}

// The count of k >= 0 with floor(k * 1 s / rate) <= elapsed: ceil((elapsed + 1) * rate / 1 s).
long Typematic::repeatsBy(Nanoseconds now) const {
    const Nanoseconds elapsed = now - held->pressedAt - delay;
    if (elapsed < 0) return 0;
    return static_cast<long>(((elapsed + 1) * ratePerSecond + nsPerSecond - 1) / nsPerSecond);
}

}  // namespace platform
