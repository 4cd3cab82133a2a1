// Keyboard events to keystrokes.
#include "platform/sdl/keyboard_input.h"

#include "platform/sdl/key_mapping.h"

namespace platform {

KeyboardInput::HostRequest KeyboardInput::handle(const SDL_Event& event, Nanoseconds now) {
    switch (event.type) {
    case SDL_KEYDOWN: return keyDown(event.key, now);
    case SDL_KEYUP: typematic.released(event.key.keysym.scancode); break;
    case SDL_TEXTINPUT: text(event.text.text); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) typematic.releaseAll();
        break;
    default: break;
    }
    return HostRequest::none;
}

KeyboardInput::HostRequest KeyboardInput::keyDown(const SDL_KeyboardEvent& key, Nanoseconds now) {
    // The host's own repeats, and the text they bring, are not the PC's.
    if (key.repeat) return HostRequest::none;
    const auto mapped = keys.find(key.keysym.scancode);
    const KeyMeaning meaning = mapped ? KeyMeaning{KeyMeaning::Kind::keystroke, *mapped}
                                      : meaningOfKeyPress(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    if (meaning.kind != KeyMeaning::Kind::nothing) characterPending = meaning.kind == KeyMeaning::Kind::character;
    switch (meaning.kind) {
    case KeyMeaning::Kind::hostFullscreen: return HostRequest::toggleFullscreen;
    case KeyMeaning::Kind::keystroke:
        typematic.pressed(key.keysym.scancode, meaning.stroke, now);
        sink(meaning.stroke);
        break;
    case KeyMeaning::Kind::character: typematic.pressed(key.keysym.scancode, std::nullopt, now); break;
    case KeyMeaning::Kind::nothing: break;
    }
    return HostRequest::none;
}

// Text that no press is waiting for (the host's repeats, input methods) is
// dropped; a press's text may hold more than one character.
void KeyboardInput::text(const char* utf8) {
    if (!characterPending) return;
    characterPending = false;
    bool first = true;
    for (const char* byte = utf8; *byte; ++byte) {
        const auto code = characterCode(*byte);
        if (!code) continue;
        const Keystroke stroke{*code, 0};
        if (first) typematic.bind(stroke);
        first = false;
        sink(stroke);
    }
}

void KeyboardInput::repeatsDue(Nanoseconds now) {
    typematic.repeatsDue(now, [this](Keystroke stroke) { sink(stroke); });
}

}  // namespace platform
