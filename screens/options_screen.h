// Speed, radar map, flicker control, solid walls and clearing the scores.
#pragma once

#include <cstdint>

void RunOptionsScreen(std::uint16_t& gamesWon1, std::uint16_t& gamesWon2);
