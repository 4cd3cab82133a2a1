// SDL audio device for the tone synthesis.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <iostream>

#include "platform/sdl/real_clock.h"

namespace platform {

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "zoltbikes: no sound: " << SDL_GetError() << '\n';
        return nullptr;
    }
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
    audio->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio->device == 0) {
        std::cerr << "zoltbikes: no sound: " << SDL_GetError() << '\n';
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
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
