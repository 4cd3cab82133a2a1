// A whole match: rounds of set-up, countdown and ticks until a player has no
// bikes left.
#pragma once

#include <cstdint>

// Closes the menu mode, opens the play mode and plays; returns with the play
// mode open and the winner's counter one higher.
void PlayMatch(std::uint16_t& gamesWon1, std::uint16_t& gamesWon2);
