// The PC speaker as sound: the timer chip's square wave, its edges
// band-limited where they fall between samples, then filtered like a small
// speaker. Tone changes come at exact sample positions from a queue that the
// program's thread fills and the audio thread drains. Knows no audio device,
// so that it can be rendered offline.
#pragma once

#include <cstdint>

#include "platform/audio/speaker_timer.h"
#include "platform/audio/spsc_ring.h"

namespace platform {

// At sample position `at`, the program asks for `hz` (0: silence). From
// silence the tone starts there; while sounding, the chip takes the new
// pitch up at the end of the half-cycle under way.
struct ToneChange {
    std::int64_t at = 0;
    int hz = 0;
};

class ToneSynth {
public:
    static constexpr int sampleRate = 48000;
    // Queue room: about 0.8 s of the explosion's fastest changes.
    static constexpr std::size_t queueCapacity = 16384;

    ToneSynth();
    // Producer side. Positions must not decrease; false when the queue is full.
    bool schedule(ToneChange change) { return changes.push(change); }
    // Consumer side: the next `count` samples in [-1, 1]. A change whose
    // position has already passed takes effect at the first sample rendered.
    void render(float* out, int count);
    // Consumer side: the position of the next sample to render.
    std::int64_t position() const { return rendered; }

private:
    void applyDueChanges();
    void setTone(int hz);
    double level() const;
    double nextSample();
    double speaker(double x);

    SpscRing<ToneChange, queueCapacity> changes;
    std::int64_t rendered = 0;
    SpeakerTimer timer;
    // The band-limiting of a step at a sample's own instant, and of steps
    // since the last sample, both due in the next sample.
    double stepAtSample = 0;
    double carried = 0;
    // Speaker filter: one-pole high-pass, then a two-pole low-pass.
    double highPassIn = 0;
    double highPassOut = 0;
    double lowPassState1 = 0;
    double lowPassState2 = 0;
    double lowPassB0, lowPassB1, lowPassB2, lowPassA1, lowPassA2;
    double highPassGain;
};

}  // namespace platform
