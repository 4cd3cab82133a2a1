// The PC speaker as sound: a band-limited square wave at the requested
// frequency, changed at exact sample positions from a queue that the
// program's thread fills and the audio thread drains, then filtered like a
// small speaker. Knows no audio device, so that it can be rendered offline.
#pragma once

#include <cstdint>

#include "platform/realtime/spsc_ring.h"

namespace platform {

// At sample position `at`, the speaker starts sounding `hz` (0: silence).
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
    double oscillator();
    double speaker(double x);

    SpscRing<ToneChange, queueCapacity> changes;
    std::int64_t rendered = 0;
    int hz = 0;
    // Phase in 1 / (2 * sampleRate) of a cycle, so that both the step per
    // sample (2 * hz) and the half-sample start are whole: it wraps exactly.
    std::uint32_t phase = 0;
    // Speaker filter: one-pole high-pass, then a two-pole low-pass.
    double highPassIn = 0;
    double highPassOut = 0;
    double lowPassState1 = 0;
    double lowPassState2 = 0;
    double lowPassB0, lowPassB1, lowPassB2, lowPassA1, lowPassA2;
    double highPassGain;
};

}  // namespace platform
