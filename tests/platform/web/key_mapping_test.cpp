// Browser key presses to PC keystrokes.
#include "platform/web/key_mapping.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Kind = WebKeyMeaning::Kind;

// The scan code defaults to 0 for keys that give a character; keys without one pass code 0 and
// their scan code, as stroke(0, 75) for Left.
WebKeyMeaning stroke(std::uint8_t code, std::uint8_t scanCode = 0) { return {Kind::keystroke, {code, scanCode}}; }
// The value-initialised meaning is what the table expects for a key that gives the program no
// keystroke.
constexpr WebKeyMeaning nothing{};
constexpr WebKeyMeaning fullscreen{Kind::hostFullscreen, {}};

// A press lists the key's place, then what the browser says it typed, then the flags in the order
// Ctrl, Alt, Meta, Shift, Caps Lock; flags left out are false.
struct Case {
    const char* name;
    WebKeyPress press;
    WebKeyMeaning expected;
};

// Letters go by their place, with the case set by Shift or Caps Lock but not both: KeyQ typing "a"
// on AZERTY gives 'q', and Shift with Caps Lock gives 'q' again. Other character keys keep a typed
// ASCII character, so BracketRight with "+" gives '+'; failing that, the place decides, with
// Shift: Minus typing a sharp s gives '_'. On the keypad the typed name tells the NumLock state:
// Numpad4 gives '4' or scan code 75.
const Case cases[] = {
    {"Enter", {"Enter", "Enter"}, stroke(13)},
    {"keypad Enter", {"NumpadEnter", "Enter"}, stroke(13)},
    {"Esc", {"Escape", "Escape"}, stroke(27)},
    {"Backspace", {"Backspace", "Backspace"}, stroke(8)},
    {"Tab stays the page's", {"Tab", "Tab"}, nothing},
    {"Space", {"Space", " "}, stroke(32)},
    {"Space by its place alone (a touch control)", {"Space", ""}, stroke(32)},
    {"Esc by its place alone", {"Escape", ""}, stroke(27)},
    {"a letter by its place alone", {"KeyO", ""}, stroke('o')},
    {"a sign by its place alone", {"Minus", ""}, stroke('-')},
    {"Left", {"ArrowLeft", "ArrowLeft"}, stroke(0, 75)},
    {"Right", {"ArrowRight", "ArrowRight"}, stroke(0, 77)},
    {"Up", {"ArrowUp", "ArrowUp"}, stroke(0, 72)},
    {"PgDn", {"PageDown", "PageDown"}, stroke(0, 81)},
    {"Delete", {"Delete", "Delete"}, stroke(0, 83)},
    {"F1", {"F1", "F1"}, stroke(0, 59)},
    {"F10", {"F10", "F10"}, stroke(0, 68)},
    {"F11 stays the browser's", {"F11", "F11"}, nothing},
    {"F12 stays the browser's", {"F12", "F12"}, nothing},
    {"letter as typed", {"KeyA", "a"}, stroke('a')},
    {"capital letter with Shift", {"KeyQ", "Q", false, false, false, true}, stroke('Q')},
    {"capital letter with Caps Lock", {"KeyQ", "Q", false, false, false, false, true}, stroke('Q')},
    {"Shift with Caps Lock", {"KeyQ", "q", false, false, false, true, true}, stroke('q')},
    {"a letter by its place, not the layout's (AZERTY)", {"KeyQ", "a"}, stroke('q')},
    {"a letter of another alphabet by its place", {"KeyA", "\xd1\x84"}, stroke('a')},
    {"shifted digit", {"Equal", "+"}, stroke('+')},
    {"the layout's own ASCII character outside the letters", {"BracketRight", "+"}, stroke('+')},
    {"a character outside ASCII: the place's", {"Digit2", "\xc3\xa9"}, stroke('2')},
    {"a shifted place outside ASCII", {"Minus", "\xc3\x9f", false, false, false, true}, stroke('_')},
    {"dead key: the place's", {"BracketLeft", "Dead"}, stroke('[')},
    {"a key with no place on a US keyboard", {"IntlBackslash", "\xc2\xa7"}, nothing},
    {"Ctrl+R stays the browser's", {"KeyR", "r", true}, nothing},
    {"Meta+Q stays the browser's", {"KeyQ", "q", false, false, true}, nothing},
    {"Alt+letter types", {"KeyD", "d", false, true}, stroke('d')},
    {"Alt+Enter is the host's", {"Enter", "Enter", false, true}, fullscreen},
    {"keypad 4, NumLock on", {"Numpad4", "4"}, stroke('4')},
    {"keypad 4, NumLock off", {"Numpad4", "ArrowLeft"}, stroke(0, 75)},
    {"keypad 6, NumLock off", {"Numpad6", "ArrowRight"}, stroke(0, 77)},
    {"keypad point, NumLock off", {"NumpadDecimal", "Delete"}, stroke(0, 83)},
    {"keypad 5, NumLock off", {"Numpad5", "Clear"}, nothing},
    {"keypad plus", {"NumpadAdd", "+"}, stroke('+')},
    {"Shift alone", {"ShiftLeft", "Shift"}, nothing},
};

TEST(WebKeyMapping, PressesGiveThePcKeystrokes) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names each failing row.
    for (const Case& c : cases) EXPECT_EQ(meaningOfKeyPress(c.press), c.expected) << c.name;
}

}  // namespace
}  // namespace platform
