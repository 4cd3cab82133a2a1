// Browser keys to PC keystrokes.
#include "platform/web/key_mapping.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/machine/key_codes.h"

namespace platform {

namespace {

using Kind = WebKeyMeaning::Kind;
using Names = std::array<std::pair<std::string_view, std::uint8_t>, 10>;

// A scan code counts only beside code 0, because readKeyCode keeps it for the next call in that
// case alone.
WebKeyMeaning stroke(std::uint8_t code, std::uint8_t scanCode = 0) { return {Kind::keystroke, {code, scanCode}}; }

// Looked up by physical key, so the layout doesn't matter. Names holds exactly ten pairs; a table
// with fewer would end in empty names that match an empty key code.
constexpr Names greyKeys{{
    {"ArrowUp", scan::up},
    {"ArrowLeft", scan::left},
    {"ArrowRight", scan::right},
    {"ArrowDown", scan::down},
    {"Home", scan::home},
    {"End", scan::end},
    {"PageUp", scan::pageUp},
    {"PageDown", scan::pageDown},
    {"Insert", scan::insert},
    {"Delete", scan::del},
}};

// The keypad's digit keys with NumLock off, as the grey keys they double.
constexpr Names keypadKeys{{
    {"Numpad8", scan::up},
    {"Numpad4", scan::left},
    {"Numpad6", scan::right},
    {"Numpad2", scan::down},
    {"Numpad7", scan::home},
    {"Numpad1", scan::end},
    {"Numpad9", scan::pageUp},
    {"Numpad3", scan::pageDown},
    {"Numpad0", scan::insert},
    {"NumpadDecimal", scan::del},
}};

// By what they type, and by their place (a touch control names only that).
// Tab is left out: it moves the page's focus.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 4> controlKeys{{
    {"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {" ", 32},
}};
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 3> controlPlaces{{
    {"Escape", 27}, {"Backspace", 8}, {"Space", 32},
}};

// The characters of the places outside the letters on a US keyboard,
// unshifted and shifted: what a place types when the layout's own character
// is not ASCII (a dead key, a letter of another alphabet).
struct UsPlace {
    std::string_view code;
    char plain;
    char shifted;
};
constexpr std::array<UsPlace, 21> usPlaces{{
    {"Digit1", '1', '!'}, {"Digit2", '2', '@'}, {"Digit3", '3', '#'}, {"Digit4", '4', '$'},
    {"Digit5", '5', '%'}, {"Digit6", '6', '^'}, {"Digit7", '7', '&'}, {"Digit8", '8', '*'},
    {"Digit9", '9', '('}, {"Digit0", '0', ')'}, {"Minus", '-', '_'}, {"Equal", '=', '+'},
    {"BracketLeft", '[', '{'}, {"BracketRight", ']', '}'}, {"Backslash", '\\', '|'},
    {"Semicolon", ';', ':'}, {"Quote", '\'', '"'}, {"Backquote", '`', '~'}, {"Comma", ',', '<'},
    {"Period", '.', '>'}, {"Slash", '/', '?'},
}};

std::optional<std::uint8_t> lookUp(const auto& table, std::string_view name) {
    for (const auto& [entry, value] : table) {
        if (entry == name) return value;
    }
    return std::nullopt;
}

// "F10" gives number 10 and so scan::f1 + 9. F11 and F12 are turned down here and, being longer
// than one character, end up meaning nothing.
std::optional<std::uint8_t> functionKeyScanCode(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
    int number = 0;
    for (const char digit : code.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > 10) return std::nullopt;
    return static_cast<std::uint8_t>(scan::f1 + number - 1);
}

// One printable ASCII character: what the key types on the user's layout,
// with Shift and Caps Lock already applied by the browser.
std::optional<std::uint8_t> printable(std::string_view key) {
    // Named keys such as "Shift" fail here, and so do letters outside ASCII, which take more than
    // one byte in UTF-8.
    if (key.size() != 1) return std::nullopt;
    const auto code = static_cast<unsigned char>(key[0]);
    if (code < 32 || code > 126) return std::nullopt;
    return code;
}

}  // namespace

WebKeyMeaning meaningOfKeyPress(const WebKeyPress& press) {
    const bool enter = press.code == "Enter" || press.code == "NumpadEnter" || press.key == "Enter";
    if (enter) return press.alt ? WebKeyMeaning{Kind::hostFullscreen, {}} : stroke(13);
    // The browser's own shortcuts stay the browser's.
    if (press.ctrl || press.meta) return {};
    if (const auto scanCode = lookUp(greyKeys, press.code)) return stroke(0, *scanCode);
    if (const auto scanCode = functionKeyScanCode(press.code)) return stroke(0, *scanCode);
    if (press.code.starts_with("Numpad")) {
        if (const auto code = printable(press.key)) return stroke(*code);
        const auto scanCode = lookUp(keypadKeys, press.code);
        return scanCode ? stroke(0, *scanCode) : WebKeyMeaning{};
    }
    if (const auto control = lookUp(controlKeys, press.key)) return stroke(*control);
    if (const auto control = lookUp(controlPlaces, press.code)) return stroke(*control);
    // Letters by their place, so that every layout steers and reaches the
    // menus with the keys where a US keyboard has them.
    if (press.code.size() == 4 && press.code.starts_with("Key") && press.code[3] >= 'A' && press.code[3] <= 'Z') {
        const char upper = press.code[3];
        return stroke(static_cast<std::uint8_t>(press.shift != press.capsLock ? upper : upper - 'A' + 'a'));
    }
    if (const auto code = printable(press.key)) return stroke(*code);
    for (const UsPlace& place : usPlaces) {
        if (place.code == press.code) return stroke(static_cast<std::uint8_t>(press.shift ? place.shifted : place.plain));
    }
    return {};
}

}  // namespace platform
