// Key events to keystrokes.
#include "platform/web/web_keyboard.h"

#include <string_view>

#include "platform/realtime/real_clock.h"
#include "platform/web/browser.h"
#include "platform/web/key_mapping.h"

namespace platform {

namespace {

// Passes each press to the sink at once and leaves repeats to the typematic, whose strokes reach
// the same sink when repeatsDue is called. The callbacks are static, so the object travels as
// their user data. A release finds its press by an id made from the physical key, not from its
// meaning.
const char* const window = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// The typematic's id of a physical key.
int keyId(const EmscriptenKeyboardEvent& event) {
    // The mask keeps 31 bits, so the id is never negative.
    return static_cast<int>(std::hash<std::string_view>{}(event.code) & 0x7FFFFFFF);
}

WebKeyMeaning meaning(const EmscriptenKeyboardEvent& event) {
    return meaningOfKeyPress({event.code, event.key, event.ctrlKey != 0, event.altKey != 0, event.metaKey != 0});
}

}  // namespace

WebKeyboard::WebKeyboard(Sink sink) : sink(std::move(sink)) {
    emscripten_set_keydown_callback(window, this, true, keyDown);
    emscripten_set_keyup_callback(window, this, true, keyUp);
    emscripten_set_blur_callback(window, this, true, focusLost);
}

WebKeyboard::~WebKeyboard() {
    // A null callback takes the listener off; left on, it would be called with a dangling pointer.
    emscripten_set_keydown_callback(window, nullptr, true, nullptr);
    emscripten_set_keyup_callback(window, nullptr, true, nullptr);
    emscripten_set_blur_callback(window, nullptr, true, nullptr);
}

// True tells the browser to take no default action (no scrolling, no
// shortcut) for a key the game reads.
EM_BOOL WebKeyboard::keyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& keyboard = *static_cast<WebKeyboard*>(self);
    const WebKeyMeaning meant = meaning(*event);
    if (meant.kind == WebKeyMeaning::Kind::nothing) return false;
    // Still true, so that a held key's repeats do not scroll the page; fullscreen toggles once per
    // press.
    if (event->repeat) return true;
    if (meant.kind == WebKeyMeaning::Kind::hostFullscreen) {
        browser::toggleFullscreen();
        return true;
    }
    keyboard.typematic.pressed(keyId(*event), meant.stroke, realNow());
    keyboard.sink(meant.stroke);
    browser::wake();
    return true;
}

EM_BOOL WebKeyboard::keyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& keyboard = *static_cast<WebKeyboard*>(self);
    // Released whatever the key means now: a modifier pressed meanwhile may have changed that, and
    // the key would go on repeating.
    keyboard.typematic.released(keyId(*event));
    return meaning(*event).kind != WebKeyMeaning::Kind::nothing;
}

EM_BOOL WebKeyboard::focusLost(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebKeyboard*>(self)->releaseAll();
    return false;
}

void WebKeyboard::repeatsDue(Nanoseconds now) {
    typematic.repeatsDue(now, [this](Keystroke stroke) { sink(stroke); });
}

}  // namespace platform
