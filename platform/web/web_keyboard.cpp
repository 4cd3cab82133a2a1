// Key, touch and gamepad events to keystrokes, and the entry points the
// page's JavaScript calls them through.
#include "platform/web/web_keyboard.h"

#include <emscripten/emscripten.h>

#include <string_view>

#include "platform/realtime/real_clock.h"
#include "platform/web/browser.h"
#include "platform/web/page_calls.h"

namespace platform {

namespace {

WebKeyboard* activeKeyboard = nullptr;

// The typematic's id of what was pressed.
int keyId(std::string_view id) { return static_cast<int>(std::hash<std::string_view>{}(id) & 0x7FFFFFFF); }

}  // namespace

WebKeyboard::WebKeyboard(Sink sink)
    : sink(sink), padSteering([sink](Keystroke stroke) {
          sink(stroke);
          browser::wake();
      }) {
    activeKeyboard = this;
}

WebKeyboard::~WebKeyboard() {
    if (activeKeyboard == this) activeKeyboard = nullptr;
}

WebKeyboard* WebKeyboard::active() { return activeKeyboard; }

bool WebKeyboard::key(std::string_view id, const WebKeyPress& press, bool down, bool repeat) {
    const WebKeyMeaning meant = meaningOfKeyPress(press);
    if (!down) {
        typematic.released(keyId(id));
        return meant.kind != WebKeyMeaning::Kind::nothing;
    }
    if (meant.kind == WebKeyMeaning::Kind::nothing) return false;
    if (repeat) return true;
    if (meant.kind == WebKeyMeaning::Kind::hostFullscreen) {
        browser::toggleFullscreen();
        return true;
    }
    typematic.pressed(keyId(id), meant.stroke, realNow());
    sink(meant.stroke);
    browser::wake();
    return true;
}

void WebKeyboard::repeatsDue(Nanoseconds now) {
    typematic.repeatsDue(now, [this](Keystroke stroke) { sink(stroke); });
    padSteering.repeatsDue(now);
}

std::optional<Nanoseconds> WebKeyboard::nextRepeatAt() const {
    const auto keyAt = typematic.nextRepeatAt();
    const auto padAt = padSteering.nextRepeatAt();
    if (!keyAt || !padAt) return keyAt ? keyAt : padAt;
    return std::min(*keyAt, *padAt);
}

}  // namespace platform

using platform::WebKeyboard;

extern "C" {

// A key event from the page; 1 when the game reads the key.
EMSCRIPTEN_KEEPALIVE int zolt_key(const char* id, const char* code, const char* key, int flags) {
    using enum platform::PageKeyFlag;
    WebKeyboard* keyboard = WebKeyboard::active();
    if (!keyboard) return 0;
    const platform::WebKeyPress press{code, key, (flags & ctrlHeld) != 0, (flags & altHeld) != 0,
                                      (flags & metaHeld) != 0, (flags & shiftHeld) != 0, (flags & capsLockOn) != 0};
    return keyboard->key(id, press, (flags & keyDown) != 0, (flags & keyRepeat) != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zolt_release_keys() {
    if (WebKeyboard* keyboard = WebKeyboard::active()) keyboard->releaseAll();
}

// What a pad did (PagePadEvent): plugged in, unplugged, a control
// (PadSteering::Control, `value` 1 down, 0 up), the left stick moved across
// (`value` -32768 to 32767). Gives the player the pad plays, 0 for none.
EMSCRIPTEN_KEEPALIVE int zolt_pad(int pad, int event, int control, int value) {
    using platform::PagePadEvent;
    WebKeyboard* keyboard = WebKeyboard::active();
    if (!keyboard) return 0;
    platform::PadSteering& pads = keyboard->pads();
    const platform::Nanoseconds now = platform::realNow();
    switch (static_cast<PagePadEvent>(event)) {
    case PagePadEvent::attached: pads.attached(pad); break;
    case PagePadEvent::detached: pads.detached(pad); break;
    case PagePadEvent::control: pads.control(pad, static_cast<platform::PadSteering::Control>(control), value != 0, now); break;
    case PagePadEvent::stick: pads.stick(pad, value, now); break;
    }
    return pads.playerOf(pad);
}

}
