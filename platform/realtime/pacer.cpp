// Pacing of the program against real time, and the retrace timetable.
#include "platform/realtime/pacer.h"

#include "platform/realtime/real_clock.h"

namespace platform {

// Ties the program's virtual clock to real time by one pair of bases. Anchoring replaces the pair,
// raceTo also sets a point before which no sleep is asked for, and nextRetrace needs neither.
void Pacer::anchor(Nanoseconds virtualNow, Nanoseconds realNow) {
    virtualBase = virtualNow;
    realBase = realNow;
}

void Pacer::raceTo(Nanoseconds target, Nanoseconds realNow) {
    anchor(target, realNow);
    raceUntil = target;
}

Nanoseconds Pacer::sleepNeeded(Nanoseconds virtualNow, Nanoseconds realNow) {
    if (virtualNow < raceUntil) return 0;
    const Nanoseconds ahead = realAt(virtualNow) - realNow;
    if (ahead < -maxLag) anchor(virtualNow, realNow);
    return ahead > 0 ? ahead : 0;
}

Nanoseconds nextRetrace(Nanoseconds now, int hz) {
    const Nanoseconds k = now * hz / nsPerSecond + 1;
    // Rounding up keeps the result strictly later: at 70 Hz, 0 gives 14285715, and 14285715 gives
    // retrace 2.
    return (k * nsPerSecond + hz - 1) / hz;
}

}  // namespace platform
