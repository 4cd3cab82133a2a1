// What a host key press means to the program: a keystroke as the PC's BIOS
// would have buffered it, a character still to come from text input (so that
// the host's layout, Shift and Caps Lock decide it), or the host's own key.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "platform/machine/host.h"

namespace platform {

struct KeyMeaning {
    enum class Kind {
        nothing,         // modifiers, keys the PC game never sees
        keystroke,       // `stroke` is known now
        character,       // the character arrives as text input
        hostFullscreen,  // Alt+Enter: the host toggles fullscreen
    };
    Kind kind = Kind::nothing;
    Keystroke stroke;
    bool operator==(const KeyMeaning& other) const {
        return kind == other.kind && stroke.code == other.stroke.code && stroke.scanCode == other.stroke.scanCode;
    }
};

KeyMeaning meaningOfKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

// The code of one byte of text input: printable ASCII only.
std::optional<std::uint8_t> characterCode(char byte);

}  // namespace platform
