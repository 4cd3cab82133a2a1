// Host keys to PC keystrokes.
#include "platform/sdl/key_mapping.h"

#include <array>
#include <utility>

#include "platform/machine/key_codes.h"

namespace platform {

namespace {

using Kind = KeyMeaning::Kind;

// Keys with a character code leave the scan code at 0; the grey and function keys do the reverse,
// with code 0 and their scan code.
KeyMeaning stroke(std::uint8_t code, std::uint8_t scanCode = 0) { return {Kind::keystroke, {code, scanCode}}; }

constexpr std::array<std::pair<SDL_Scancode, std::uint8_t>, 10> greyKeys{{
    {SDL_SCANCODE_UP, scan::up},
    {SDL_SCANCODE_LEFT, scan::left},
    {SDL_SCANCODE_RIGHT, scan::right},
    {SDL_SCANCODE_DOWN, scan::down},
    {SDL_SCANCODE_HOME, scan::home},
    {SDL_SCANCODE_END, scan::end},
    {SDL_SCANCODE_PAGEUP, scan::pageUp},
    {SDL_SCANCODE_PAGEDOWN, scan::pageDown},
    {SDL_SCANCODE_INSERT, scan::insert},
    {SDL_SCANCODE_DELETE, scan::del},
}};

// The keypad's digit keys with NumLock off, as the grey keys they double.
constexpr std::array<std::pair<SDL_Scancode, std::uint8_t>, 10> keypadKeys{{
    {SDL_SCANCODE_KP_8, scan::up},
    {SDL_SCANCODE_KP_4, scan::left},
    {SDL_SCANCODE_KP_6, scan::right},
    {SDL_SCANCODE_KP_2, scan::down},
    {SDL_SCANCODE_KP_7, scan::home},
    {SDL_SCANCODE_KP_1, scan::end},
    {SDL_SCANCODE_KP_9, scan::pageUp},
    {SDL_SCANCODE_KP_3, scan::pageDown},
    {SDL_SCANCODE_KP_0, scan::insert},
    {SDL_SCANCODE_KP_PERIOD, scan::del},
}};

std::optional<std::uint8_t> lookUp(const auto& table, SDL_Scancode scancode) {
    for (const auto& [key, scanCode] : table) {
        if (key == scancode) return scanCode;
    }
    return std::nullopt;
}

bool isKeypadDigit(SDL_Scancode scancode) {
    // SDL numbers the keypad 1 to 9 and then 0, so this range holds all ten digits; the period
    // comes after it and is tested apart.
    return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) || scancode == SDL_SCANCODE_KP_PERIOD;
}

bool isKeypadOperator(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PLUS;
}

// Keys that SDL names by the character they type on the host's layout.
bool typesCharacter(SDL_Keycode keycode) { return (keycode & SDLK_SCANCODE_MASK) == 0 && keycode > ' '; }

std::optional<KeyMeaning> controlKey(SDL_Keycode keycode) {
    switch (keycode) {
    case SDLK_RETURN: return stroke(enterKey);
    case SDLK_ESCAPE: return stroke(escapeKey);
    case SDLK_BACKSPACE: return stroke(backspaceKey);
    case SDLK_TAB: return stroke(tabKey);
    case SDLK_SPACE: return stroke(spaceKey);
    default: return std::nullopt;
    }
}

}  // namespace

// The order of the tests matters: keys known by their place are settled by scancode first, and
// only the rest by what the host's layout makes of them.
KeyMeaning meaningOfKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // AltGr reports as Mode, or as Ctrl with Alt: neither makes a control code.
    const bool alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
    if (enter) return alt ? KeyMeaning{Kind::hostFullscreen, {}} : stroke(enterKey);
    if (const auto scanCode = lookUp(greyKeys, scancode)) return stroke(0, *scanCode);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        // Both runs of codes are taken as consecutive: F3 is 2 past F1, so it gives scan::f1 + 2.
        // F11 and F12 fall through to the end and mean nothing.
        return stroke(0, static_cast<std::uint8_t>(scan::f1 + (scancode - SDL_SCANCODE_F1)));
    }
    if (isKeypadDigit(scancode)) {
        if (modifiers & KMOD_NUM) return {Kind::character, {}};
        const auto scanCode = lookUp(keypadKeys, scancode);
        // Keypad 5 has no entry in keypadKeys, so with NumLock off it means nothing.
        return scanCode ? stroke(0, *scanCode) : KeyMeaning{};
    }
    if (isKeypadOperator(scancode)) return {Kind::character, {}};
    // These must be caught here, as typesCharacter refuses codes up to the space. Space is thus a
    // keystroke at once, and the text SDL sends for it finds no press waiting in KeyboardInput.
    if (const auto control = controlKey(keycode)) return *control;
    // Ctrl+C gives 'c' - 'a' + 1 = 3. With Alt or AltGr held the letter goes on to the character
    // test, so that layouts can type their third-level characters.
    if ((modifiers & KMOD_CTRL) && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
        return stroke(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
    }
    if (typesCharacter(keycode)) return {Kind::character, {}};
    return {};
}

std::optional<std::uint8_t> characterCode(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    // Text input is UTF-8 taken byte by byte: an e with an acute accent comes as 195 and 169, both
    // above 126, so neither gives a code.
    if (code < 32 || code > 126) return std::nullopt;
    return code;
}

}  // namespace platform
