// The speaker in the page: the same tone synthesis as the window host,
// rendered on the program's thread a little ahead of the audio clock and
// handed to the page's audio in short buffers laid end to end. Sound starts
// with the page's audio (after the first key or click); until then, and
// without audio, the program plays on silently.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/tone_synth.h"
#include "platform/audio/tone_timeline.h"
#include "platform/machine/host.h"

namespace platform {

class WebAudio {
public:
    // How far ahead of the audio clock the stream is rendered; the page's
    // timers can be late by about this much without a gap.
    static constexpr Nanoseconds bufferAhead = 40'000'000;
    // Buffers are at least this long.
    static constexpr Nanoseconds chunk = 10'000'000;
    // From the stream's committed end to a change, as in the window host.
    static constexpr Nanoseconds latency = 10'000'000;
    static constexpr Nanoseconds minimumLead = 2'000'000;

    // The speaker changed to hz (0: off) at virtual time `at`, meant to be
    // heard at real time `intendedReal`.
    void speakerChanged(Nanoseconds at, Nanoseconds intendedReal, int hz);
    // Renders and hands over what the audio clock will soon need.
    void pump();

private:
    struct Stream {
        ToneSynth synth;
        ToneTimeline timeline{ToneSynth::sampleRate, latency, minimumLead};
        // The audio time at which sample 0 of the stream plays.
        double startTime = 0;
    };
    // Starts the stream once the page's audio runs, sounding the speaker as it is.
    bool ensureStream(double audioNow);

    std::unique_ptr<Stream> stream;
    std::vector<float> samples;
};

}  // namespace platform
