// Counter 2 in the square-wave mode, from the timer's data sheet.
#include "platform/audio/speaker_timer.h"

namespace platform {

std::uint16_t SpeakerTimer::countFor(int hz) {
    if (hz <= 0) return 0;
    const std::int64_t count = clockHzTimes88 / (clockDivisor * hz);
    return count > 0xFFFF ? 0 : static_cast<std::uint16_t>(count);
}

void SpeakerTimer::start(std::int64_t loadPulse, std::uint16_t count) {
    on = true;
    out = true;
    latest = count;
    loadHalfCycle(loadPulse);
}

void SpeakerTimer::passEdge() {
    out = !out;
    loadHalfCycle(edge);
}

// The counter counts down by two a pulse. An odd count N gives a high half
// of (N + 1) / 2 pulses and a low half of (N - 1) / 2; 0 stands for 65536.
void SpeakerTimer::loadHalfCycle(std::int64_t fromPulse) {
    const std::int64_t count = latest == 0 ? 0x10000 : latest;
    edge = fromPulse + (out ? (count + 1) / 2 : count / 2);
}

}  // namespace platform
