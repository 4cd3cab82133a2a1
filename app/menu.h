// The program shell: the menu loop and the two ways of opening the graphics.
#pragma once

#include <cstdint>

// 640x480, one page.
void EnterMenuGraphics();
// 640x200, two pages.
void EnterPlayGraphics();
// Discards waiting keys, reads one and runs its menu action.
void HandleMenuKey(bool& quitRequested, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2);
// The whole program: defaults, the menu loop, exit code 0 after a quit key.
void ZoltBikesProgram();
