// The keystrokes that steer each player, as the PC keyboard gave them: what
// the host puts into the keyboard buffer for a remapped key or a gamepad.
#pragma once

#include "platform/machine/host.h"
#include "platform/machine/key_codes.h"

namespace platform {

enum class SteeringSide { left, right };

// Player 1 steers with "a" and "d", player 2 with the cursor keys.
constexpr Keystroke steeringKeystroke(int player, SteeringSide side) {
    const bool left = side == SteeringSide::left;
    if (player == 1) return {static_cast<std::uint8_t>(left ? 'a' : 'd'), 0};
    return {0, left ? scan::left : scan::right};
}

}  // namespace platform
