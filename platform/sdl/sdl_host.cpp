// The window host: pacing, retraces, events and the speaker.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/machine/machine.h"
#include "platform/machine/timing_model.h"
#include "platform/realtime/real_clock.h"

namespace platform {

namespace {

int wholeMsRoundedUp(Nanoseconds span) {
    return static_cast<int>(std::max<Nanoseconds>((span + nsPerMs - 1) / nsPerMs, 1));
}

}  // namespace

SdlLibrary::SdlLibrary() {
    // SDL turns SIGINT and SIGTERM into the event of a closed window, so that
    // Ctrl+C and kill end the program as closing it does: the recording ends
    // with its last line and the other machine is told goodbye.
    SDL_Init(0);
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

SdlHost::SdlHost(RecordOrReplay keyUse)
    : RealtimeHost(keyUse),
      keyboard([this](Keystroke stroke) { heard(stroke); }),
      gamepads([this](Keystroke stroke) { heard(stroke); }) {}

SdlHost::~SdlHost() = default;

void SdlHost::heard(Keystroke stroke) {
    if (network) {
        network->typed(stroke);
        return;
    }
    keys.heard(stroke, pacer.virtualAt(realNow()));
}

std::unique_ptr<SdlHost> SdlHost::open(std::string& whyNot, Scaling scaling, RecordOrReplay keyUse) {
    std::unique_ptr<SdlHost> host(new SdlHost(keyUse));
    // The window first: without one the program cannot run, and it should
    // say only that.
    host->display = SdlDisplay::open(scaling, keyUse.replay ? "ZoltBikes (replay)" : "ZoltBikes", whyNot);
    if (!host->display) return nullptr;
    host->keyboard.remap(loadKeyMap(keyMapPath()));
    host->audio = SdlAudio::open();
    host->pacer.anchor(0, realNow());
    return host;
}

// Only the first run of the program is recorded: after play against another
// machine ends, the window plays on alone from a fresh start.
void SdlHost::programEnded() { keys.ended(network && network->end()); }

// On screen from the retrace's moment on. The program runs ahead of real
// time between sleeps, so showing the picture when the program gets there
// would let the next retrace's replace it too soon: a window caught
// half-drawn would flash for a millisecond, not stay for a refresh as it did
// on the PC.
void SdlHost::retraceDue(Nanoseconds at) {
    if (!waitingForKey()) sleepUntil(pacer.realAt(at));
}

void SdlHost::show(const Frame& frame) {
    if (display) display->show(frame);
}

void SdlHost::runningWork(Nanoseconds now) {
    pumpEvents();
    repeatsDue();
    leaveReplayIfEscapeHeld();
    if (pacer.sleepNeeded(now, realNow()) >= nsPerMs) sleepUntil(pacer.realAt(now));
}

void SdlHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlHost::handle(const SDL_Event& event) {
    const bool closing =
        event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closing) keys.stop();
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
        display->refresh();
    }
    if (keys.replaying()) {
        handleReplayKey(event);
        return;
    }
    if (keyboard.handle(event, realNow()) == KeyboardInput::HostRequest::toggleFullscreen) display->toggleFullscreen();
    gamepads.handle(event, realNow());
}

// A replay's keyboard does nothing but leave, so that a stray key cannot end
// what someone sat down to watch.
void SdlHost::handleReplayKey(const SDL_Event& event) {
    const bool escape = (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                        event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
    const bool focusLost = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    if (escape && event.type == SDL_KEYDOWN && !event.key.repeat) escapeDownAt = realNow();
    if ((escape && event.type == SDL_KEYUP) || focusLost) escapeDownAt.reset();
}

void SdlHost::leaveReplayIfEscapeHeld() {
    if (escapeDownAt && realNow() - *escapeDownAt >= leaveReplayHold) keys.stop();
}

void SdlHost::repeatsDue() {
    const Nanoseconds at = realNow();
    keyboard.repeatsDue(at);
    gamepads.repeatsDue(at);
}

std::optional<Nanoseconds> SdlHost::nextRepeatAt() const {
    const auto keyboardAt = keyboard.nextRepeatAt();
    const auto padsAt = gamepads.nextRepeatAt();
    if (keyboardAt && padsAt) return std::min(*keyboardAt, *padsAt);
    return keyboardAt ? keyboardAt : padsAt;
}

void SdlHost::sleepUntil(Nanoseconds until) {
    for (Nanoseconds left = until - realNow(); left >= nsPerMs; left = until - realNow()) {
        // Whole ms down, so that the program is never held back past its time.
        Nanoseconds timeout = left / nsPerMs * nsPerMs;
        if (const auto repeat = nextRepeatAt()) timeout = std::min(timeout, *repeat - realNow());
        waitForEvent(timeout);
        repeatsDue();
        leaveReplayIfEscapeHeld();
    }
}

bool SdlHost::waitForEvent(Nanoseconds timeout) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, wholeMsRoundedUp(timeout))) return false;
    handle(event);
    pumpEvents();
    return true;
}

void SdlHost::waitAtMost(Nanoseconds timeout) {
    if (const auto repeat = nextRepeatAt()) timeout = std::min(timeout, *repeat - realNow());
    if (escapeDownAt) timeout = std::min(timeout, *escapeDownAt + leaveReplayHold - realNow());
    waitForEvent(timeout);
    repeatsDue();
    leaveReplayIfEscapeHeld();
}

void SdlHost::speakerChanged(Nanoseconds at, int hz) {
    if (audio) audio->speakerChanged(at, pacer.realAt(at), hz);
}

std::string SdlHost::fallbackFileDirectory() const {
    char* base = SDL_GetBasePath();
    const std::string directory = base ? base : "";
    SDL_free(base);
    return directory;
}

}  // namespace platform
