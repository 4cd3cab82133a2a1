// Gamepads through SDL's virtual joysticks: plugged in, pressed, pulled out.
#include "platform/sdl/gamepad_input.h"
#include "tests/support/read_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Drives GamepadInput with virtual joysticks, so real SDL events flow without hardware. Plugging,
// unplugging and tapping change a device and then pump, which passes the queued events to the
// input object; its callback collects keystrokes, and codes() returns and clears them. SDL must be
// running before the input object is built and until it is destroyed. Each step of the test builds
// on the pads and player seats left by the one before.
class GamepadInputTest : public ::testing::Test {
protected:
    struct Pad {
        SDL_Joystick* joystick = nullptr;
        SDL_JoystickID id = -1;
    };

    void SetUp() override {
        // No window has the focus here; events are wanted all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // No subsystem is requested here, so the joystick support the pads need has to be started
        // by GamepadInput.
        ASSERT_EQ(SDL_Init(0), 0);
        input.emplace([this](Keystroke k) { strokes.push_back(k); });
    }
    void TearDown() override {
        for (const Pad& pad : plugged) unplug(pad);
        // The input object must go before SDL_Quit, while the SDL resources it may hold are still
        // valid.
        input.reset();
        SDL_Quit();
    }

    Pad plugIn() {
        // The axis and button counts match SDL's controller enums, so an enum value can be used
        // directly as the joystick's button or axis number.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        Pad pad;
        pad.joystick = SDL_JoystickOpen(index);
        // A device index shifts when another pad leaves; the instance id stays with this pad and
        // is what playerOf takes.
        pad.id = SDL_JoystickInstanceID(pad.joystick);
        plugged.push_back(pad);
        pump();
        return pad;
    }
    void unplug(const Pad& pad) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Detaching needs the current device index, which is looked up afresh from the
            // instance id.
            if (SDL_JoystickGetDeviceInstanceID(i) == pad.id) {
                SDL_JoystickClose(pad.joystick);
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        std::erase_if(plugged, [&](const Pad& p) { return p.id == pad.id; });
        pump();
    }
    void tap(const Pad& pad, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad.joystick, button, 1);
        // Pumping between press and release is needed: the virtual device keeps just its latest
        // state, so setting 1 and then 0 without an update would show no press.
        pump();
        SDL_JoystickSetVirtualButton(pad.joystick, button, 0);
        pump();
    }
    void pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input->handle(event, 0);
    }
    // The codes typed since the last look.
    std::vector<int> codes() {
        const std::vector<int> result = testing_support::ReadCodes(strokes);
        strokes.clear();
        return result;
    }

    std::vector<Keystroke> strokes;
    std::optional<GamepadInput> input;
    std::vector<Pad> plugged;
};

TEST_F(GamepadInputTest, PadsPlugInPressAndPullOut) {
    const Pad first = plugIn();
    EXPECT_EQ(input->playerOf(first.id), 2);
    const Pad second = plugIn();
    EXPECT_EQ(input->playerOf(second.id), 1);
    const Pad third = plugIn();
    // Both seats are taken, and 0 means the pad plays for nobody.
    EXPECT_EQ(input->playerOf(third.id), 0);

    // The same left button gives 0, 75 on player 2's pad but 'a' on player 1's, while A, B and
    // START give Enter or Esc. An empty list means the press must type nothing, as for Y or the
    // pad without a seat.
    const struct {
        const Pad& pad;
        SDL_GameControllerButton button;
        std::vector<int> codes;
    } presses[] = {
        {first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0, 75}},
        {first, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {0, 77}},
        {second, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {'a'}},
        {second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {'d'}},
        {first, SDL_CONTROLLER_BUTTON_A, {13}},
        {second, SDL_CONTROLLER_BUTTON_B, {27}},
        {second, SDL_CONTROLLER_BUTTON_START, {13}},
        {first, SDL_CONTROLLER_BUTTON_Y, {}},
        {third, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}},
    };
    for (const auto& press : presses) {
        tap(press.pad, press.button);
        EXPECT_EQ(codes(), press.codes) << "button " << SDL_GameControllerGetStringForButton(press.button);
    }

    SDL_JoystickSetVirtualAxis(first.joystick, SDL_CONTROLLER_AXIS_LEFTX, -30'000);
    pump();
    // Centring the stick again must add no stroke, so the whole movement gives one Left.
    SDL_JoystickSetVirtualAxis(first.joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump();
    EXPECT_EQ(codes(), (std::vector<int>{0, 75}));

    unplug(first);
    EXPECT_EQ(input->playerOf(first.id), 0);
    tap(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(codes(), (std::vector<int>{'a'}));  // the second keeps player 1
    const Pad fourth = plugIn();
    // The new pad takes the seat that was freed, not the next number.
    EXPECT_EQ(input->playerOf(fourth.id), 2);
}

}  // namespace
}  // namespace platform
