// Square-wave synthesis with PolyBLEP edges and a small speaker's band.
#include "platform/realtime/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr std::uint32_t phaseCycle = 2 * ToneSynth::sampleRate;
// The lowest tones peak at -12 dBFS, the high-pass's overshoot at the edges
// included; higher ones peak lower, as the low-pass rounds their edges.
constexpr double amplitude = 0.13;
constexpr double highPassHz = 120;
constexpr double lowPassHz = 4500;
constexpr double tiny = 1e-20;

// The correction that smooths a unit step falling within one sample of t.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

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
        for (int i = 0; i < run; ++i) out[done + i] = static_cast<float>(speaker(oscillator()));
        done += run;
        rendered += run;
    }
}

void ToneSynth::applyDueChanges() {
    while (const auto next = changes.peek()) {
        if (next->at > rendered) return;
        setTone(next->hz);
        changes.pop();
    }
}

// Above half the sample rate the speaker's tone is inaudible: silence.
void ToneSynth::setTone(int newHz) {
    if (newHz <= 0 || newHz >= sampleRate / 2) newHz = 0;
    // From silence the first edge falls half a sample before the tone starts.
    if (hz == 0 && newHz > 0) phase = static_cast<std::uint32_t>(newHz);
    hz = newHz;
}

double ToneSynth::oscillator() {
    if (hz == 0) return 0;
    const double t = static_cast<double>(phase) / phaseCycle;
    const double dt = static_cast<double>(hz) / sampleRate;
    const double falling = t < 0.5 ? t + 0.5 : t - 0.5;
    const double level = (t < 0.5 ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(falling, dt);
    phase = (phase + 2 * static_cast<std::uint32_t>(hz)) % phaseCycle;
    return amplitude * level;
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
