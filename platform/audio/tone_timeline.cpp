// Virtual time to sample positions.
#include "platform/audio/tone_timeline.h"

#include <algorithm>
#include <cstdlib>

#include "platform/realtime/real_clock.h"

namespace platform {

// sampleRate has to be declared before the sample counts, because samplesIn reads it while they
// are being initialised. The drift allowed is half the gap between the two spans: 60 ms and 20 ms
// give 20 ms, or 960 samples at 48000.
ToneTimeline::ToneTimeline(int samplesPerSecond, Nanoseconds latency, Nanoseconds minimumLead)
    : sampleRate(samplesPerSecond),
      latencySamples(samplesIn(latency)),
      minimumLeadSamples(samplesIn(minimumLead)),
      driftSamples(samplesIn((latency - minimumLead) / 2)) {}

std::int64_t ToneTimeline::samplesIn(Nanoseconds span) const {
    // Whole seconds apart from the rest, so that long spans cannot overflow.
    const std::int64_t seconds = span / nsPerSecond;
    const std::int64_t rest = span % nsPerSecond;
    return seconds * sampleRate + (rest * sampleRate + nsPerSecond / 2) / nsPerSecond;
}

std::int64_t ToneTimeline::place(Nanoseconds at, int hz, std::int64_t headIntended, std::int64_t headNow) {
    const std::int64_t wanted = std::max(headIntended, headNow) + latencySamples;
    std::int64_t position = anchorPosition + samplesIn(at - anchorTime);
    // Silent only once the change to 0 lies behind the committed end.
    const bool silent = lastHz == 0 && lastPosition < headNow;
    const bool late = position < headNow + minimumLeadSamples;
    const bool drifted = std::llabs(position - wanted) > driftSamples;
    // Drift alone never moves the tie during a tone, as that would alter its length; lateness
    // does.
    if (!anchored || late || (silent && drifted)) {
        anchored = true;
        anchorTime = at;
        // Never before the last change placed, since ToneSynth::schedule needs positions that do
        // not decrease.
        anchorPosition = position = std::max(wanted, lastPosition);
    }
    lastHz = hz;
    lastPosition = position;
    return position;
}

}  // namespace platform
