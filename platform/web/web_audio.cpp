// Tone synthesis into the page's audio.
#include "platform/web/web_audio.h"

#include <cstdlib>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"
#include "platform/web/browser.h"

namespace platform {

namespace {

constexpr double sampleRate = ToneSynth::sampleRate;

double seconds(Nanoseconds span) { return static_cast<double>(span) / nsPerSecond; }

}  // namespace

bool WebAudio::ensureStream(double audioNow) {
    if (audioNow < 0) return false;
    if (stream) return true;
    stream = std::make_unique<Stream>();
    stream->startTime = audioNow + seconds(minimumLead);
    stream->synth.schedule({0, speakerHz()});
    return true;
}

void WebAudio::pump() {
    const double audioNow = browser::audioTime();
    if (!ensureStream(audioNow)) return;
    const std::int64_t committed = stream->synth.position();
    // After a gap (a stall, a hidden page) the stream goes on from now.
    const double committedTime = stream->startTime + static_cast<double>(committed) / sampleRate;
    if (committedTime < audioNow + seconds(minimumLead)) {
        stream->startTime = audioNow + seconds(minimumLead) - static_cast<double>(committed) / sampleRate;
    }
    const double playing = (audioNow - stream->startTime) * sampleRate;
    const auto target = static_cast<std::int64_t>(playing) + stream->timeline.samplesIn(bufferAhead);
    const std::int64_t due = target - committed;
    if (due < stream->timeline.samplesIn(chunk)) return;
    samples.resize(static_cast<std::size_t>(due));
    stream->synth.render(samples.data(), static_cast<int>(due));
    browser::playSamples(samples.data(), static_cast<int>(due),
                         stream->startTime + static_cast<double>(committed) / sampleRate);
}

void WebAudio::speakerChanged(Nanoseconds at, Nanoseconds intendedReal, int hz) {
    if (!ensureStream(browser::audioTime())) return;
    const Nanoseconds real = realNow();
    const std::int64_t headNow = stream->synth.position();
    const std::int64_t headIntended =
        headNow + (intendedReal >= real ? 1 : -1) * stream->timeline.samplesIn(std::abs(intendedReal - real));
    // The queue is drained here on this thread at the next pump; a full one
    // (a burst of changes faster than the stream) loses the change.
    stream->synth.schedule({stream->timeline.place(at, hz, headIntended, headNow), hz});
}

}  // namespace platform
