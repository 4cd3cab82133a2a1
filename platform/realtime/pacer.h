// Keeps real time in step with the virtual clock. The program may run ahead
// (the host then sleeps); when it falls far behind, the two clocks are tied
// together again where they are, so that it never races to catch up.
#pragma once

#include "platform/machine/host.h"

namespace platform {

class Pacer {
public:
    // How far real time may run ahead of the program before it is let go.
    static constexpr Nanoseconds maxLag = 50'000'000;

    // Ties virtual time `virtualNow` to real time `realNow`.
    void anchor(Nanoseconds virtualNow, Nanoseconds realNow);
    // The program runs flat out from where it is to virtual time `target`
    // (a side brought back to a match that went on without it), then at
    // pace from there; `target` stands for `realNow`.
    void raceTo(Nanoseconds target, Nanoseconds realNow);
    // How long to sleep so that real time reaches the program's virtual time;
    // 0 when the program is not ahead. Re-anchors when it is over maxLag behind.
    Nanoseconds sleepNeeded(Nanoseconds virtualNow, Nanoseconds realNow);
    // The real time at which virtual time `at` is meant to happen.
    Nanoseconds realAt(Nanoseconds at) const { return at - virtualBase + realBase; }
    // The virtual time that real time `real` stands for.
    Nanoseconds virtualAt(Nanoseconds real) const { return real - realBase + virtualBase; }

private:
    Nanoseconds virtualBase = 0;
    Nanoseconds realBase = 0;
    Nanoseconds raceUntil = 0;
};

// The first vertical retrace strictly after `now`, at `hz` retraces a second
// counted from virtual time 0 (retrace k falls at ceil(k / hz seconds)).
Nanoseconds nextRetrace(Nanoseconds now, int hz);

}  // namespace platform
