// Controller events to pad controls.
#include "platform/sdl/gamepad_input.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

using Control = PadSteering::Control;

// Buttons without a control here give nullopt, and handle() then drops both their press and their
// release. A d-pad direction and the shoulder button on its side share one control.
std::optional<Control> controlOf(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Control::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Control::right;
    case SDL_CONTROLLER_BUTTON_A: return Control::south;
    case SDL_CONTROLLER_BUTTON_B: return Control::east;
    case SDL_CONTROLLER_BUTTON_START: return Control::start;
    default: return std::nullopt;
    }
}

// Turns an open controller into the instance id that SDL's button, axis and removal events carry.
SDL_JoystickID idOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

}  // namespace

// Pads plugged in already arrive as added events, like those plugged in later.
GamepadInput::GamepadInput(PadSteering::Sink sink)
    : steering(std::move(sink)), initialised(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

// Controllers are closed while the subsystem still runs. SDL counts subsystem starts, so only a
// successful start is paired with a quit.
GamepadInput::~GamepadInput() {
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::handle(const SDL_Event& event, Nanoseconds now) {
    switch (event.type) {
    // For this event `which` is a device index, good only for opening the pad; in the other
    // controller events it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: added(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removed(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto control = controlOf(event.cbutton.button)) {
            steering.control(event.cbutton.which, *control, event.type == SDL_CONTROLLERBUTTONDOWN, now);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) steering.stick(event.caxis.which, event.caxis.value, now);
        break;
    default: break;
    }
}

void GamepadInput::added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // PadSteering decides whether the pad is taken, and only accepted pads enter `controllers`.
    // SDL counts opens per controller, so closing a repeated open leaves the earlier handle
    // usable.
    if (!steering.attached(idOf(controller))) {
        SDL_GameControllerClose(controller);  // a third pad, or one seen already
        return;
    }
    controllers.push_back(controller);
}

void GamepadInput::removed(SDL_JoystickID id) {
    // Steering hears of each removal, even of a pad that added() turned away; the search then
    // finds nothing and there is no handle to close.
    steering.detached(id);
    const auto it = std::find_if(controllers.begin(), controllers.end(), [id](auto* c) { return idOf(c) == id; });
    if (it == controllers.end()) return;
    SDL_GameControllerClose(*it);
    controllers.erase(it);
}

}  // namespace platform
