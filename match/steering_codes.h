// Which key codes steer which rider, and which way: read by the key block
// and by the computer riders, which steer with the same codes.
#pragma once

#include <cstdint>

// The player a code steers (1 or 2), 0 for a code that steers nobody.
int PlayerSteeredBy(std::uint8_t code);
// For a steering code: a left turn (else a right one).
bool TurnsLeft(std::uint8_t code);
