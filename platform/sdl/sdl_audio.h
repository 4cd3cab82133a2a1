// The speaker on the host's audio device: SDL's audio thread renders the tone
// synthesis; the program's thread queues changes placed on the stream.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <memory>

#include "platform/audio/tone_synth.h"
#include "platform/audio/tone_timeline.h"
#include "platform/machine/host.h"

namespace platform {

class SdlAudio {
public:
    // Samples per callback: 5.3 ms at 48 kHz.
    static constexpr int bufferSamples = 256;
    // From the stream's committed end to the change; with the buffer this
    // keeps the latency near 15 ms, constant within a run of sound.
    static constexpr Nanoseconds latency = 10'000'000;
    static constexpr Nanoseconds minimumLead = 2'000'000;

    // The default output device, or null (said in one line on standard
    // error) when there is none: the program then plays silently.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The speaker changed to hz (0: off) at virtual time `at`, meant to be
    // heard at real time `intendedReal`.
    void speakerChanged(Nanoseconds at, Nanoseconds intendedReal, int hz);

private:
    SdlAudio() = default;
    static void SDLCALL fill(void* self, Uint8* stream, int length);
    // The first sample not yet committed at real time `real`.
    std::int64_t headAt(Nanoseconds real) const;

    ToneSynth synth;
    ToneTimeline timeline{ToneSynth::sampleRate, latency, minimumLead};
    SDL_AudioDeviceID device = 0;
    // Where the last callback started, written by the audio thread.
    std::atomic<Nanoseconds> callbackTime{0};
    std::atomic<std::int64_t> callbackPosition{0};
};

}  // namespace platform
