// Gamepads through SDL's game-controller API, plugged in and out at any time,
// turned into keystrokes by PadSteering: the d-pad's and the shoulder
// buttons' left and right, and the left stick, steer; south and start are
// Enter, east is Esc.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <optional>
#include <vector>

#include "platform/input/pad_steering.h"

namespace platform {

class GamepadInput {
public:
    explicit GamepadInput(PadSteering::Sink sink);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Takes controller events (others are ignored); `now` is real time.
    void handle(const SDL_Event& event, Nanoseconds now);
    void repeatsDue(Nanoseconds now) { steering.repeatsDue(now); }
    std::optional<Nanoseconds> nextRepeatAt() const { return steering.nextRepeatAt(); }
    // The player the controller with this joystick instance id plays, 0 for none.
    int playerOf(SDL_JoystickID id) const { return steering.playerOf(id); }
    void playAll(int player) { steering.playAll(player); }

private:
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);

    PadSteering steering;
    std::vector<SDL_GameController*> controllers;
    bool initialised = false;
};

}  // namespace platform
