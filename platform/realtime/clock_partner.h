// Another machine that a real-time host keeps its clock in step with: play
// between two machines (platform/net/net_play.h). The host tells it of every
// advance of the clock, lets it do its work at every work of its own and
// every look of a wait for a key, runs the clock no further than it allows
// while waiting, and lets it slow the pace.
#pragma once

#include "platform/machine/host.h"

namespace platform {

class ClockPartner {
public:
    // A host waiting on other things looks at it this often: how long a
    // packet waits to be read counts in the round trip.
    static constexpr Nanoseconds pollInterval = 2'000'000;

    // Every advance; `dueAt`: the real time at which the host paces `now`.
    // May wait while the other machine's keys are not known up to `now`.
    virtual void advanced(Nanoseconds now, Nanoseconds dueAt) = 0;
    // Its work, without waiting.
    virtual void service() = 0;
    // While the program waits for a key, the clock may go this far.
    virtual Nanoseconds runLimit() const = 0;
    // Real time the host's pacing should lose now.
    virtual Nanoseconds takeHoldBack() = 0;

protected:
    ~ClockPartner() = default;
};

}  // namespace platform
