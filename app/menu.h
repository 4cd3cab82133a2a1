// The program shell: the menu loop and its keys.
#pragma once

#include <cstdint>

// Discards waiting keys, reads one and runs its menu action.
void HandleMenuKey(bool& quitRequested, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2);
// The whole program: defaults, the menu loop, exit code 0 after a quit key.
void ZoltBikesProgram();
