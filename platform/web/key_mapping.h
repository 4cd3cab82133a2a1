// What a browser key press means to the program: a keystroke as the PC's
// BIOS would have buffered it (letters by their place on the keyboard, other
// characters as the layout types them), the host's full-screen key, or nothing (keys
// the PC game never sees, and the browser's own shortcuts, left to it).
#pragma once

#include <string_view>

#include "platform/machine/host.h"

namespace platform {

struct WebKeyMeaning {
    enum class Kind { nothing, keystroke, hostFullscreen };
    Kind kind = Kind::nothing;
    Keystroke stroke;
    bool operator==(const WebKeyMeaning& other) const {
        return kind == other.kind && stroke.code == other.stroke.code && stroke.scanCode == other.stroke.scanCode;
    }
};

struct WebKeyPress {
    std::string_view code;  // the physical key: "KeyA", "ArrowLeft", "Numpad4"
    std::string_view key;   // what it types on the user's layout: "a", "ArrowLeft", "4"
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool shift = false;
    bool capsLock = false;
};

WebKeyMeaning meaningOfKeyPress(const WebKeyPress& press);

}  // namespace platform
