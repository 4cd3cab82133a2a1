// Places the program's speaker changes, stamped with virtual time, in the
// output's sample stream. Within a run of sound the placement follows virtual
// time exactly (each tone keeps its length to the sample, with no rounding
// that adds up); the tie between the two clocks is made again only while
// the speaker is silent, or when a change would come too late to be played.
#pragma once

#include <cstdint>

#include "platform/machine/host.h"

namespace platform {

class ToneTimeline {
public:
    // latency: how far behind the stream's committed end a change is placed;
    // minimumLead: less than this and the change would risk being late.
    ToneTimeline(int sampleRate, Nanoseconds latency, Nanoseconds minimumLead);

    // The sample position for a change to `hz` at virtual time `at`.
    // headNow: the first sample the output has not yet committed;
    // headIntended: where that will be at the real time `at` is meant for.
    std::int64_t place(Nanoseconds at, int hz, std::int64_t headIntended, std::int64_t headNow);

    // Samples in a span of virtual time, rounded to the nearest.
    std::int64_t samplesIn(Nanoseconds span) const;

private:
    bool anchored = false;
    Nanoseconds anchorTime = 0;
    std::int64_t anchorPosition = 0;
    int lastHz = 0;
    std::int64_t lastPosition = 0;
    int sampleRate;
    std::int64_t latencySamples;
    std::int64_t minimumLeadSamples;
    std::int64_t driftSamples;  // tolerated before re-tying in a silence
};

}  // namespace platform
