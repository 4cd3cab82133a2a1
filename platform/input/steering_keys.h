// The keystrokes that steer each player, as the PC keyboard gave them: what
// the host puts into the keyboard buffer for a remapped key or a gamepad.
#pragma once

#include "platform/machine/host.h"
#include "platform/machine/key_codes.h"

namespace platform {

enum class SteeringSide { left, right };

// The player's usual key for that side, from the steering table.
constexpr Keystroke steeringKeystroke(int player, SteeringSide side) {
    const SteeringKey& key = steeringKeyFor(player, side == SteeringSide::left);
    return {key.usualCode, key.usualScanCode};
}

}  // namespace platform
