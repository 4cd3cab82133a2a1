// SDL audio device for the tone synthesis.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "platform/realtime/real_clock.h"

namespace platform {

namespace {

// The sound libraries below SDL print their own complaints when there is no
// device; while the device opens, standard error goes nowhere, so that a
// machine without sound says so in our one line.
class QuietStandardError {
public:
    QuietStandardError() : saved(dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

// SDL's audio subsystem and the device, or SDL's reason why not.
SDL_AudioDeviceID openDevice(const SDL_AudioSpec& wanted) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    SDL_AudioSpec wanted{};
    wanted.freq = ToneSynth::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = bufferSamples;
    wanted.callback = fill;
    wanted.userdata = audio.get();
    audio->callbackTime = realNow();
    audio->callbackPosition = -bufferSamples;
    audio->device = openDevice(wanted);
    if (audio->device == 0) {
        std::cerr << "zoltbikes: no sound: " << SDL_GetError() << '\n';
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device == 0) return;  // never opened: openDevice has tidied up
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    audio.callbackPosition.store(audio.synth.position(), std::memory_order_relaxed);
    audio.callbackTime.store(realNow(), std::memory_order_release);
    audio.synth.render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

std::int64_t SdlAudio::headAt(Nanoseconds real) const {
    const Nanoseconds time = callbackTime.load(std::memory_order_acquire);
    const std::int64_t position = callbackPosition.load(std::memory_order_relaxed);
    return position + bufferSamples + timeline.samplesIn(std::max<Nanoseconds>(real - time, 0));
}

void SdlAudio::speakerChanged(Nanoseconds at, Nanoseconds intendedReal, int hz) {
    const Nanoseconds real = realNow();
    const std::int64_t headNow = headAt(real);
    const std::int64_t headIntended =
        headNow + (intendedReal >= real ? 1 : -1) * timeline.samplesIn(std::abs(intendedReal - real));
    const ToneChange change{timeline.place(at, hz, headIntended, headNow), hz};
    // A full queue means the audio thread has stalled; give it a moment.
    for (int tries = 0; !synth.schedule(change) && tries < 100; ++tries) SDL_Delay(1);
}

}  // namespace platform
