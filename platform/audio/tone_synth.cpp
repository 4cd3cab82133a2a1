// The timer chip's edges, band-limited, through a small speaker's band.
#include "platform/audio/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform {

namespace {

// Timer pulses and samples: `pulseScale` pulses last `sampleScale` samples
// exactly (4375 and 176 at 48 kHz), so edges are placed without rounding.
constexpr std::int64_t pulseSampleGcd =
    std::gcd(SpeakerTimer::clockHzTimes88, SpeakerTimer::clockDivisor * ToneSynth::sampleRate);
constexpr std::int64_t pulseScale = SpeakerTimer::clockHzTimes88 / pulseSampleGcd;
constexpr std::int64_t sampleScale = SpeakerTimer::clockDivisor * ToneSynth::sampleRate / pulseSampleGcd;
// The lowest tones peak at -12 dBFS, the high-pass's overshoot at the edges
// included; higher ones peak lower, as the low-pass rounds their edges.
constexpr double amplitude = 0.13;
constexpr double highPassHz = 120;
constexpr double lowPassHz = 4500;
constexpr double tiny = 1e-20;

double flushTiny(double value) { return std::abs(value) < tiny ? 0 : value; }

}  // namespace

ToneSynth::ToneSynth() {
    const double rc = 1 / (2 * std::numbers::pi * highPassHz);
    highPassGain = rc / (rc + 1.0 / sampleRate);
    // Butterworth low-pass (Q = 1/sqrt 2), bilinear transform.
    const double w0 = 2 * std::numbers::pi * lowPassHz / sampleRate;
    const double alpha = std::sin(w0) / std::numbers::sqrt2;
    const double cosW0 = std::cos(w0);
    const double a0 = 1 + alpha;
    lowPassB0 = (1 - cosW0) / 2 / a0;
    lowPassB1 = (1 - cosW0) / a0;
    lowPassB2 = lowPassB0;
    lowPassA1 = -2 * cosW0 / a0;
    lowPassA2 = (1 - alpha) / a0;
}

void ToneSynth::render(float* out, int count) {
    int done = 0;
    while (done < count) {
        applyDueChanges();
        int run = count - done;
        if (const auto next = changes.peek()) run = static_cast<int>(std::min<std::int64_t>(run, next->at - rendered));
        for (int i = 0; i < run; ++i, ++rendered) out[done + i] = static_cast<float>(speaker(nextSample()));
        done += run;
    }
}

void ToneSynth::applyDueChanges() {
    while (const auto next = changes.peek()) {
        if (next->at > rendered) return;
        setTone(next->hz);
        changes.pop();
    }
}

// A step at the sample's own instant is half heard in that sample. Above
// half the sample rate the speaker's tone is inaudible: silence.
void ToneSynth::setTone(int hz) {
    if (hz <= 0 || hz >= sampleRate / 2) {
        stepAtSample += level() / 2;
        timer.stop();
    } else if (timer.sounding()) {
        timer.write(SpeakerTimer::countFor(hz));
    } else {
        timer.start(rendered * pulseScale / sampleScale + 1, SpeakerTimer::countFor(hz));
        stepAtSample -= level() / 2;
    }
}

double ToneSynth::level() const {
    if (!timer.sounding()) return 0;
    return timer.high() ? amplitude : -amplitude;
}

// The level at this sample's instant, with each edge up to the next instant
// smoothed over the two samples around it (a two-sample polynomial step).
double ToneSynth::nextSample() {
    double value = level() + carried + stepAtSample;
    carried = stepAtSample = 0;
    const std::int64_t nextInstant = (rendered + 1) * pulseScale;
    while (timer.sounding() && timer.nextEdge() * sampleScale <= nextInstant) {
        const double before = static_cast<double>(nextInstant - timer.nextEdge() * sampleScale) / pulseScale;
        const double step = -2 * level();
        value += step * before * before / 2;
        carried -= step * (1 - before) * (1 - before) / 2;
        timer.passEdge();
    }
    return value;
}

double ToneSynth::speaker(double x) {
    highPassOut = flushTiny(highPassGain * (highPassOut + x - highPassIn));
    highPassIn = x;
    const double y = lowPassB0 * highPassOut + lowPassState1;
    lowPassState1 = flushTiny(lowPassB1 * highPassOut - lowPassA1 * y + lowPassState2);
    lowPassState2 = flushTiny(lowPassB2 * highPassOut - lowPassA2 * y);
    return y;
}

}  // namespace platform
