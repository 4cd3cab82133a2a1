// Controller events to pad controls, through the bindings by place.
#include "platform/sdl/gamepad_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/pad_buttons.h"

namespace platform {

namespace {

// SDL's game controllers' buttons by their place.
constexpr PadDeviceButton gameControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::south},
    {SDL_CONTROLLER_BUTTON_B, PadButton::east},
    {SDL_CONTROLLER_BUTTON_X, PadButton::west},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::north},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::leftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::rightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::dpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::dpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::dpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::dpadRight},
};

SDL_JoystickID idOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

}  // namespace

// Pads plugged in already arrive as added events, like those plugged in later.
GamepadInput::GamepadInput(PadSteering::Sink sink)
    : steering(std::move(sink)), initialised(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamepadInput::~GamepadInput() {
    // Controllers are closed while the subsystem still runs, since their handles are of no use
    // once it has quit.
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    // SDL counts the starts of a subsystem, so a start that failed must not be matched by a quit.
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::handle(const SDL_Event& event, Nanoseconds now) {
    switch (event.type) {
    // Here `which` is a device index, but in the removal, button and axis events it is a joystick
    // instance id. The two number the pads differently, so only added may take this one.
    case SDL_CONTROLLERDEVICEADDED: added(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removed(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto control = padControlOf(gameControllerButtons, event.cbutton.button)) {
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
    // The id can be read only from an open controller, so the pad is opened before PadSteering is
    // asked. SDL counts repeated opens of one controller, so closing a refused duplicate leaves
    // the handle kept earlier open.
    if (!steering.attached(idOf(controller))) {
        SDL_GameControllerClose(controller);  // a third pad, or one seen already
        return;
    }
    controllers.push_back(controller);
}

void GamepadInput::removed(SDL_JoystickID id) {
    steering.detached(id);
    // The event brings only the id, so the kept handles are searched for it. The search must come
    // before the close, as idOf needs an open handle.
    const auto it = std::find_if(controllers.begin(), controllers.end(), [id](auto* c) { return idOf(c) == id; });
    if (it == controllers.end()) return;
    SDL_GameControllerClose(*it);
    controllers.erase(it);
}

}  // namespace platform
