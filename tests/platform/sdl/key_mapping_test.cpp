// Host key presses to PC keystrokes.
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Kind = KeyMeaning::Kind;

// Checks how a single key press is classified from its scancode, keycode and modifiers: as a
// keystroke known at once, as a character whose text is still to come, as a request to the host,
// or as nothing. Each table entry pairs one press with the whole KeyMeaning expected, and a second
// test covers turning a byte of that later text into a code. Both functions are tested through
// their arguments and results alone, without SDL events.
struct Case {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    std::uint16_t modifiers;
    KeyMeaning expected;
};

// With one argument this is a key with a character code; scan code keys pass 0 first, as in
// stroke(0, 75) for Left.
KeyMeaning stroke(std::uint8_t code, std::uint8_t scanCode = 0) { return {Kind::keystroke, {code, scanCode}}; }
// The press alone cannot tell which character is meant, because layout, Shift and Caps Lock decide
// that, so the keystroke part stays empty.
constexpr KeyMeaning character{Kind::character, {}};
// A default KeyMeaning must therefore stand for a press that is ignored.
constexpr KeyMeaning nothing{};
constexpr KeyMeaning fullscreen{Kind::hostFullscreen, {}};

// Modifiers decide several pairs here. Ctrl with a letter gives its place in the alphabet, A as 1
// and Z as 26, with or without Shift; Ctrl together with Alt is how some systems report AltGr, so
// that press must still wait for its text. Alt turns either Enter into the fullscreen request.
// Keypad digits wait for text while NumLock is on and act as navigation keys while it is off,
// except 5, which then does nothing.
const Case cases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, stroke(13)},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, stroke(13)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, stroke(27)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, stroke(8)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, stroke(9)},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, stroke(32)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, stroke(0, 72)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, stroke(0, 75)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NUM, stroke(0, 77)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, stroke(0, 80)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, stroke(0, 71)},
    {"End", SDL_SCANCODE_END, SDLK_END, 0, stroke(0, 79)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, stroke(0, 73)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, stroke(0, 81)},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, stroke(0, 82)},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, stroke(0, 83)},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, stroke(0, 59)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, stroke(0, 68)},
    {"F11 is not a PC key", SDL_SCANCODE_F11, SDLK_F11, 0, nothing},
    {"letter waits for its text", SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, character},
    {"digit waits for its text", SDL_SCANCODE_4, SDLK_4, KMOD_LSHIFT, character},
    {"layout key named by its character", SDL_SCANCODE_2, 0xE9, 0, character},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, stroke(1)},
    {"Ctrl+Shift+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, stroke(26)},
    {"AltGr as Ctrl+Alt types", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, character},
    {"AltGr as Mode types", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, character},
    {"Alt+Enter is the host's", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, fullscreen},
    {"Alt+keypad Enter too", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, fullscreen},
    {"keypad 4, NumLock on", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, character},
    {"keypad 4, NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, stroke(0, 75)},
    {"keypad 6, NumLock off", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, stroke(0, 77)},
    {"keypad 8, NumLock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, stroke(0, 72)},
    {"keypad 2, NumLock off", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, stroke(0, 80)},
    {"keypad 7, NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, stroke(0, 71)},
    {"keypad 1, NumLock off", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, stroke(0, 79)},
    {"keypad 9, NumLock off", SDL_SCANCODE_KP_9, SDLK_KP_9, 0, stroke(0, 73)},
    {"keypad 3, NumLock off", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, stroke(0, 81)},
    {"keypad 0, NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, stroke(0, 82)},
    {"keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, stroke(0, 83)},
    {"keypad 5, NumLock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, nothing},
    {"keypad plus types", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, character},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nothing},
    {"Caps Lock alone", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, nothing},
};

TEST(KeyMapping, PressesGiveThePcKeystrokes) {
    for (const Case& c : cases) {
        // A failed entry is reported by its name and the loop goes on, so one run shows every
        // wrong mapping.
        EXPECT_EQ(meaningOfKeyPress(c.scancode, c.keycode, c.modifiers), c.expected) << c.name;
    }
}

TEST(KeyMapping, TextGivesPrintableAsciiOnly) {
    // 32 and 126 are the two ends of the accepted range, and 127 lies just past it. Byte 0x1b is
    // refused as text because Esc is already a keystroke at its press. Byte 0xc3 begins a
    // multi-byte UTF-8 character and is negative where char is signed, so a comparison with an
    // upper limit alone would let it through.
    const struct {
        char byte;
        std::optional<std::uint8_t> code;
    } texts[] = {{'a', 'a'}, {'Q', 'Q'}, {'+', '+'}, {' ', 32}, {'~', 126}, {'\x7f', {}}, {'\x1b', {}}, {'\xc3', {}}};
    // The byte is printed as a number because control characters would be unreadable in a failure
    // message.
    for (const auto& t : texts) EXPECT_EQ(characterCode(t.byte), t.code) << int(t.byte);
}

}  // namespace
}  // namespace platform
