// Keyboard events to keystrokes: text binding, the host's repeats ignored,
// and the PC's own repeat of the key pressed last.
#include "platform/sdl/keyboard_input.h"
#include "tests/support/read_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Builds SDL events by hand and passes them to KeyboardInput with made-up times, so typing and key
// repeat can be checked without a window or real waiting. A press yields a stroke at once or waits
// for the text event after it, and repeatsDue then adds the repeats that have fallen due by the
// given time. Strokes collect in one list through the callback. Calls have to be made in time
// order, as a host would make them.
constexpr Nanoseconds ms = nsPerMs;

class KeyboardInputTest : public ::testing::Test {
protected:
    KeyboardInput::HostRequest down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers = 0,
                                    Nanoseconds at = 0, bool hostRepeat = false) {
        // Value initialisation zeroes the event, so fields a helper does not set are 0 and not
        // leftovers.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.repeat = hostRepeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = modifiers;
        return input.handle(event, at);
    }
    void up(SDL_Scancode scancode, Nanoseconds at) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        // No keycode is set on release: the scancode alone has to identify the key that was held.
        event.key.keysym.scancode = scancode;
        input.handle(event, at);
    }
    void text(const char* typed, Nanoseconds at = 0) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copying one byte less than the buffer leaves the zeroed last byte as terminator.
        std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
        input.handle(event, at);
    }
    void focusLost(Nanoseconds at) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        input.handle(event, at);
    }
    std::vector<int> codes() const { return testing_support::ReadCodes(strokes); }

    std::vector<Keystroke> strokes;
    // The callback appends to strokes, which is declared first and so is built before the input
    // object and destroyed after it.
    KeyboardInput input{[this](Keystroke k) { strokes.push_back(k); }};
};

TEST_F(KeyboardInputTest, APressGivesTheCharacterOfItsText) {
    down(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
    text("A");
    down(SDL_SCANCODE_4, SDLK_4);
    // The character comes from the text and not from the keycode, which is why the A above arrives
    // as a capital.
    text("4");
    EXPECT_EQ(codes(), (std::vector<int>{'A', '4'}));
}

TEST_F(KeyboardInputTest, TextNoPressWaitsForIsDropped) {
    down(SDL_SCANCODE_LEFT, SDLK_LEFT);
    text("x");  // not from the arrow: from an input method
    down(SDL_SCANCODE_SPACE, SDLK_SPACE);
    text(" ");  // Space is known at the press
    down(SDL_SCANCODE_A, SDLK_a);
    text("\xc3\xa9");  // not ASCII
    // Left gives 0, 75 and Space gives a single 32; the three texts add nothing.
    EXPECT_EQ(codes(), (std::vector<int>{0, 75, 32}));
}

TEST_F(KeyboardInputTest, TheHostsRepeatsAndTheirTextAreIgnored) {
    down(SDL_SCANCODE_D, SDLK_d);
    text("d");
    for (int i = 0; i < 3; ++i) {
        // The repeated press must not start waiting for text, or the "d" after it would count as
        // typed again.
        down(SDL_SCANCODE_D, SDLK_d, 0, 40 * ms * i, true);
        text("d");
    }
    EXPECT_EQ(codes(), (std::vector<int>{'d'}));
}

TEST_F(KeyboardInputTest, AltEnterGoesToTheHostOnly) {
    EXPECT_EQ(down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), KeyboardInput::HostRequest::toggleFullscreen);
    up(SDL_SCANCODE_RETURN, 10 * ms);
    // Asked long after the repeat delay, the key must still owe nothing.
    input.repeatsDue(2000 * ms);
    EXPECT_TRUE(strokes.empty());
}

TEST_F(KeyboardInputTest, AHeldKeyRepeatsAfterHalfASecondThirtyTimesASecond) {
    down(SDL_SCANCODE_LEFT, SDLK_LEFT);
    const struct {
        Nanoseconds at;
        std::size_t total;
    } steps[] = {{499 * ms, 1}, {500 * ms, 2}, {533 * ms, 2}, {534 * ms, 3}, {1500 * ms, 32}};
    Nanoseconds now = 0;
    for (const auto& step : steps) {
        // Time moves in steps of 10 ms, like a host's polling, and min stops it exactly on the
        // checked moment. One big jump could run into the burst limit.
        for (; now < step.at; now = std::min(now + 10 * ms, step.at)) input.repeatsDue(now);
        input.repeatsDue(step.at);
        EXPECT_EQ(strokes.size(), step.total) << step.at / ms << " ms";
    }
    // The 32nd repeat is due 31 intervals after the first, at 1,533,333,333 ns. Multiplying before
    // dividing keeps the rounding of one interval from adding up.
    EXPECT_EQ(*input.nextRepeatAt(), 500 * ms + 31 * 1000 * ms / 30);
    for (const Keystroke k : strokes) EXPECT_EQ(k.scanCode, 75);
}

TEST_F(KeyboardInputTest, ARepeatedCharacterIsTheOneTyped) {
    down(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS);
    text("A");
    // Repeats at 500 and 533.33 ms join the typed one, and they carry the capital although no
    // further text arrives.
    input.repeatsDue(550 * ms);
    EXPECT_EQ(codes(), (std::vector<int>{'A', 'A', 'A'}));
}

TEST_F(KeyboardInputTest, OnlyTheKeyPressedLastRepeats) {
    down(SDL_SCANCODE_A, SDLK_a, 0, 0);
    text("a");
    down(SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 100 * ms);
    input.repeatsDue(700 * ms);  // Right repeats at 600, 633, 666 and 700 ms
    up(SDL_SCANCODE_RIGHT, 700 * ms);
    input.repeatsDue(3000 * ms);  // "a" is still held, but does not take over
    // One 'a', then Right five times: its press and four repeats. The 'a' would have repeated at
    // 500 ms had the later press not taken over.
    EXPECT_EQ(codes(), (std::vector<int>{'a', 0, 77, 0, 77, 0, 77, 0, 77, 0, 77}));
}

TEST_F(KeyboardInputTest, ReleasingAnotherKeyLeavesTheRepeatGoing) {
    down(SDL_SCANCODE_A, SDLK_a, 0, 0);
    text("a");
    down(SDL_SCANCODE_J, SDLK_j, 0, 0);
    text("j");
    // Releasing A must not stop the repeat, which has belonged to J since its press.
    up(SDL_SCANCODE_A, 100 * ms);
    input.repeatsDue(500 * ms);
    EXPECT_EQ(codes(), (std::vector<int>{'a', 'j', 'j'}));
}

TEST_F(KeyboardInputTest, LosingFocusReleasesHeldKeys) {
    down(SDL_SCANCODE_UP, SDLK_UP);
    // The release of a key let go in another window may never be reported, so without this the
    // arrow would repeat forever.
    focusLost(100 * ms);
    input.repeatsDue(2000 * ms);
    EXPECT_EQ(codes(), (std::vector<int>{0, 72}));
    EXPECT_FALSE(input.nextRepeatAt());
}

TEST_F(KeyboardInputTest, AStallOwesNoMoreRepeatsThanTheBufferHolds) {
    down(SDL_SCANCODE_DOWN, SDLK_DOWN);
    // After a minute, 1786 repeats would be due at thirty a second; the burst limit cuts them to
    // maxBurst.
    input.repeatsDue(60'000 * ms);
    EXPECT_EQ(strokes.size(), 1u + Typematic::maxBurst);
    // The repeats over the limit are dropped, not postponed: a call 10 ms later adds none.
    input.repeatsDue(60'010 * ms);
    EXPECT_EQ(strokes.size(), 1u + Typematic::maxBurst);
}

}  // namespace
}  // namespace platform
