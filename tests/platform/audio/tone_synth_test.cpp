// The speaker's sound rendered offline: where each tone starts, its pitch,
// how long it lasts, its level and the silence after it.
#include "platform/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/audio/tone_timeline.h"
#include "platform/machine/host.h"
#include "tests/support/script_run.h"

namespace platform {
namespace {

constexpr int rate = ToneSynth::sampleRate;
constexpr std::int64_t msSamples = rate / 1000;

std::vector<float> render(const std::vector<ToneChange>& changes, std::int64_t samples) {
    ToneSynth synth;
    std::size_t queued = 0;
    std::vector<float> out(static_cast<std::size_t>(samples));
    // Uneven blocks, as an audio device asks for them, the queue kept full.
    for (std::size_t done = 0, block = 1; done < out.size(); done += block, block = block * 7 % 509 + 1) {
        while (queued < changes.size() && synth.schedule(changes[queued])) ++queued;
        block = std::min(block, out.size() - done);
        synth.render(out.data() + done, static_cast<int>(block));
    }
    return out;
}

// Rising zero crossings in [from, to), interpolated between samples.
std::vector<double> risingCrossings(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
    std::vector<double> at;
    for (std::int64_t n = from + 1; n < to; ++n) {
        if (y[n - 1] < 0 && y[n] >= 0) at.push_back(static_cast<double>(n - 1) + y[n - 1] / (y[n - 1] - y[n]));
    }
    return at;
}

double frequency(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
    const std::vector<double> at = risingCrossings(y, from, to);
    if (at.size() < 2) return 0;
    return (static_cast<double>(at.size()) - 1) * rate / (at.back() - at.front());
}

double peak(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
    double most = 0;
    for (std::int64_t n = from; n < to; ++n) most = std::max(most, std::abs(double{y[n]}));
    return most;
}

std::int64_t firstAbove(const std::vector<float>& y, std::int64_t from, double level) {
    for (std::int64_t n = from; n < static_cast<std::int64_t>(y.size()); ++n) {
        if (std::abs(y[n]) > level) return n;
    }
    return -1;
}

double rms(const std::vector<float>& y, std::int64_t from, std::int64_t to) {
    double sum = 0;
    for (std::int64_t n = from; n < to; ++n) sum += double{y[n]} * y[n];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The largest share of the energy of y[from, from + 2^16) that any one band
// of `bandHz` holds.
double largestBandShare(const std::vector<float>& y, std::int64_t from, int bandHz) {
    std::vector<std::complex<double>> x(std::size_t{1} << 16);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = y[from + static_cast<std::int64_t>(i)];
    // Radix-2 FFT, in place.
    for (std::size_t i = 1, j = 0; i < x.size(); ++i) {
        std::size_t bit = x.size() >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t length = 2; length <= x.size(); length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t i = 0; i < x.size(); i += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const std::complex<double> even = x[i + k];
                const std::complex<double> odd = x[i + k + length / 2] * w;
                x[i + k] = even + odd;
                x[i + k + length / 2] = even - odd;
            }
        }
    }
    std::vector<double> bands(rate / 2 / bandHz + 1);
    double total = 0;
    for (std::size_t bin = 1; bin < x.size() / 2; ++bin) {
        const double energy = std::norm(x[bin]);
        bands[bin * rate / x.size() / bandHz] += energy;
        total += energy;
    }
    return *std::max_element(bands.begin(), bands.end()) / total;
}

// The speaker as the runner traces a fresh program: the title, a match
// begun with Enter, its countdown and, after the head-on crash, the
// explosion, up to the round's prompt. Each change at the sample of its
// virtual time.
std::vector<ToneChange> programsSpeaker() {
    const testing_support::ScriptRun run =
        testing_support::RunScript(std::filesystem::path(ZOLT_FLOW_SCRIPTS) / "round_default.txt");
    const ToneTimeline timeline{rate, 0, 0};
    std::vector<ToneChange> changes;
    for (const testing_support::TraceLine& line : run.trace) {
        if (line.event != "tone" && line.event != "off") continue;
        const Nanoseconds at = std::llround(line.ms * 1e6);
        changes.push_back({timeline.samplesIn(at), line.event == "tone" ? std::stoi(line.value) : 0});
    }
    return changes;
}

struct Tone {
    std::int64_t start;
    std::int64_t length;
    int hz;
};

TEST(ToneSynth, CountdownBeepsStartOnTheirSampleLastTheirLengthAndFallSilent) {
    // Three 256 Hz beeps and a 512 Hz one, 200 ms each with 300 ms between,
    // starting at odd sample positions.
    const std::vector<Tone> tones{{4801, 200 * msSamples, 256},
                                  {4801 + 500 * msSamples, 200 * msSamples, 256},
                                  {4801 + 1000 * msSamples, 200 * msSamples, 256},
                                  {4801 + 1500 * msSamples, 200 * msSamples, 512}};
    std::vector<ToneChange> changes;
    for (const Tone& t : tones) {
        changes.push_back({t.start, t.hz});
        changes.push_back({t.start + t.length, 0});
    }
    const std::vector<float> y = render(changes, 4801 + 2000 * msSamples);
    EXPECT_EQ(firstAbove(y, 0, 1e-6), tones[0].start);
    for (const Tone& t : tones) {
        const std::int64_t end = t.start + t.length;
        EXPECT_EQ(firstAbove(y, t.start - 100 * msSamples, 1e-3), t.start) << t.start;
        EXPECT_NEAR(frequency(y, t.start, end), t.hz, t.hz * 0.002) << t.start;
        // Whole cycles within the tone: its length to within a cycle.
        const double cycles = static_cast<double>(t.length) * t.hz / rate;
        EXPECT_NEAR(static_cast<double>(risingCrossings(y, t.start, end).size()), cycles, 1.0) << t.start;
        EXPECT_LT(peak(y, end + 5 * msSamples, end + 10 * msSamples), 1e-3) << "ringing after " << end;
        EXPECT_LT(peak(y, end + 30 * msSamples, end + 100 * msSamples), 1e-6) << "not silent after " << end;
    }
}

TEST(ToneSynth, BackToBackStepsEachKeepTheirPitch) {
    // A falling run of 40 ms steps, as the title plays it.
    std::vector<ToneChange> changes;
    const std::int64_t step = 40 * msSamples;
    for (int i = 0; i < 8; ++i) changes.push_back({i * step, 256 - 20 * i});
    changes.push_back({8 * step, 0});
    const std::vector<float> y = render(changes, 9 * step);
    for (int i = 0; i < 8; ++i) {
        const int hz = 256 - 20 * i;
        // Skip the first cycle of each step: the filter settles on the new pitch.
        const std::int64_t from = i * step + rate / hz + 2 * msSamples;
        EXPECT_NEAR(frequency(y, from, (i + 1) * step), hz, hz * 0.005) << "step " << i;
    }
    EXPECT_LT(peak(y, 8 * step + 30 * msSamples, 9 * step), 1e-6);
}

TEST(ToneSynth, PeaksStayAroundMinusTwelveDecibels) {
    for (const int hz : {32, 100, 256, 512, 799, 2000}) {
        const std::vector<float> y = render({{0, hz}}, rate / 2);
        const double dbfs = 20 * std::log10(peak(y, 0, rate / 2));  // the first edges included
        EXPECT_GT(dbfs, -17) << hz << " Hz";
        EXPECT_LT(dbfs, -11.5) << hz << " Hz";
    }
}

TEST(ToneSynth, TheExplosionsRapidChangesEndInSilence) {
    // The explosion changes the tone every two or three samples (here a
    // queue's worth of changes); the final off silences it.
    std::vector<ToneChange> changes;
    std::int64_t at = 0;
    for (int i = 0; i < 15000; ++i, at += 2 + i % 2) changes.push_back({at, 200 + (i * 37) % 600});
    changes.push_back({at, 0});
    const std::vector<float> y = render(changes, at + 50 * msSamples);
    EXPECT_GT(peak(y, 0, at), 0.05);
    EXPECT_LT(peak(y, at + 30 * msSamples, at + 50 * msSamples), 1e-6);
}

TEST(ToneSynth, TheExplosionIsBroadbandNoiseAsLoudAsTheCountdown) {
    const std::vector<ToneChange> changes = programsSpeaker();
    const int countdown[] = {256, 0, 256, 0, 256, 0, 512, 0};
    const auto beep = std::search(changes.begin(), changes.end(), std::begin(countdown), std::end(countdown),
                                  [](ToneChange change, int hz) { return change.hz == hz; });
    ASSERT_EQ(changes.end() - beep, 30000 + 9) << "the countdown, then the explosion";
    // The explosion: its 30000 tones and the final off.
    const std::int64_t explosionStart = beep[8].at;
    const std::int64_t explosionEnd = changes.back().at;
    ASSERT_GT(explosionEnd - explosionStart, std::int64_t{1} << 16);

    const std::vector<float> y = render(changes, explosionEnd + rate / 10);
    EXPECT_LT(largestBandShare(y, explosionStart, 50), 0.2);
    const double loudness = 20 * std::log10(rms(y, explosionStart, explosionEnd) / rms(y, beep->at, beep->at + 200 * msSamples));
    EXPECT_LT(std::abs(loudness), 6) << "explosion against the countdown, dB";
}

TEST(ToneSynth, ALateChangeTakesEffectAtOnce) {
    ToneSynth synth;
    std::vector<float> y(200);
    synth.render(y.data(), 100);
    ASSERT_TRUE(synth.schedule({50, 440}));
    synth.render(y.data() + 100, 100);
    EXPECT_EQ(firstAbove(y, 0, 1e-6), 100);
    EXPECT_EQ(synth.position(), 200);
}

TEST(ToneSynth, TonesBeyondHalfTheSampleRateAreSilent) {
    const std::vector<float> y = render({{0, 30000}}, 1000);
    EXPECT_EQ(peak(y, 0, 1000), 0);
}

}  // namespace
}  // namespace platform
