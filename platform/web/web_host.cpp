// The page host: pacing, retraces, keys and the speaker.
#include "platform/web/web_host.h"

#include <algorithm>
#include <optional>

#include "platform/display/notice_picture.h"
#include "platform/machine/key_codes.h"
#include "platform/machine/machine.h"
#include "platform/machine/palette.h"
#include "platform/realtime/real_clock.h"
#include "platform/web/browser.h"
#include "platform/web/peer_channel.h"

namespace platform {

void CanvasDisplay::show(const Frame& frame) {
    // The canvas's bytes are R, G, B, A in memory order.
    static constexpr std::array<std::uint32_t, 16> palette = packedPalette(0, 8, 16);
    rgba.resize(frame.pixels.size());
    std::transform(frame.pixels.begin(), frame.pixels.end(), rgba.begin(),
                   [](std::uint8_t index) { return palette[index & 15]; });
    browser::present(rgba.data(), frame.pixels.empty() ? 0 : frame.width, frame.height);
}

WebHost::WebHost(RecordOrReplay keyUse)
    : RealtimeHost(keyUse), keyboard([this](Keystroke stroke) { heard(stroke); }) {
    pacer.anchor(0, realNow());
    lastYieldAt = realNow();
}

void WebHost::heard(Keystroke stroke) {
    // Esc while the match waits for the other page gives up the wait, and
    // is no key of the match.
    if (network && !waitShown.empty() && stroke.code == escapeKey) return network->giveUp();
    if (network) network->typed(stroke);
    else keys.heard(stroke, pacer.virtualAt(realNow()));
}

void WebHost::playAgainst(net::NetPlay* session) {
    network = session;
    keepInStepWith(session);
    // Waiting on the other page yields to this one all along: the keys'
    // repeats and the sound go on meanwhile.
    if (network) {
        network->whileBlocked([this](Nanoseconds) {
            keyboard.repeatsDue(realNow());
            audio.pump();
            sayWhyWaiting(network->awayText());
        });
    }
    if (!network) keys.timeline().clear();
}

void WebHost::startPacing() { pacer.anchor(0, realNow()); }

void WebHost::showFor(const Frame& picture, Nanoseconds span) {
    display.show(picture);
    for (const Nanoseconds end = realNow() + span; realNow() < end;) yieldFor(end - realNow());
}

// The picture stands still while the match waits for the other page: the
// player reads why, and how to stop waiting.
void WebHost::sayWhyWaiting(const std::string& text) {
    if (text == waitShown) return;
    waitShown = text;
    display.show(text.empty() ? latchedFrame() : noticePicture({"Waiting for your friend", text}));
    tellPageStatus(text.empty() ? network->statusText() : text);
}

void WebHost::partnerServiced() {
    // Waiting for a key, the clock stands where the other page lets it.
    const bool heldUp = waitingForKey() && pacer.virtualAt(realNow()) - network->runLimit() >= heldUpAfter;
    sayWhyWaiting(heldUp ? network->awayText() : std::string());
    if (realNow() < nextStatusAt) return;
    tellPageStatus(network->statusText());
    nextStatusAt = realNow() + statusInterval;
}

void WebHost::runningWork(Nanoseconds now) {
    if (holdWhileHidden()) pacer.anchor(now, realNow());
    keyboard.repeatsDue(realNow());
    audio.pump();
    if (pacer.sleepNeeded(now, realNow()) >= nsPerMs) {
        sleepUntil(pacer.realAt(now));
    } else if (realNow() - lastYieldAt >= longestBusy) {
        yieldFor(0);
    }
}

void WebHost::show(const Frame& frame) { display.show(frame); }

void WebHost::yieldFor(Nanoseconds span) {
    browser::sleepFor(span, now());
    lastYieldAt = realNow();
    keyboard.repeatsDue(lastYieldAt);
    audio.pump();
}

Nanoseconds WebHost::untilNextRepeat(Nanoseconds timeout) const {
    if (const auto repeat = keyboard.nextRepeatAt()) timeout = std::min(timeout, *repeat - realNow());
    return timeout;
}

// While the speaker sounds, no sleep outlasts a sound buffer.
Nanoseconds WebHost::soundStep(Nanoseconds timeout) { return speakerHz() ? std::min(timeout, WebAudio::chunk) : timeout; }

void WebHost::sleepUntil(Nanoseconds until) {
    for (Nanoseconds left = until - realNow(); left >= nsPerMs; left = until - realNow()) {
        yieldFor(untilNextRepeat(std::min(left / nsPerMs * nsPerMs, soundStep(left))));
    }
}

// A hidden page's timers are slowed to a crawl: the program waits, silent
// and with no keys held, until the page is seen again.
bool WebHost::holdWhileHidden() {
    if (!browser::pageHidden()) return false;
    keyboard.releaseAll();
    // Against another page the session goes on meanwhile, saying that this
    // one is held.
    while (browser::pageHidden()) network ? network->idle(hiddenWake) : yieldFor(hiddenWake);
    return true;
}

void WebHost::waitAtMost(Nanoseconds timeout) { yieldFor(untilNextRepeat(soundStep(timeout))); }

void WebHost::speakerChanged(Nanoseconds at, int hz) { audio.speakerChanged(at, pacer.realAt(at), hz); }

}  // namespace platform
