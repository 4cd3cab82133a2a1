// The menu's face: the growing title with its falling tone, menu and counters.
#pragma once

#include <cstdint>

void DrawTitleScreen(std::uint16_t gamesWon1, std::uint16_t gamesWon2);
