// What the game learns of the riders the program steers, and the keyboard
// path their steering takes. None of these calls costs virtual time: the
// computer thinks between the PC's instructions, as far as the game's pace
// is concerned.
#pragma once

#include <cstdint>

// Levels run from 1 (the weakest) to this.
constexpr int computerLevels = 5;

// 0 when a person rides `player` (1 or 2), else the computer's level.
int computerLevel(int player);
// The seed of that computer rider's own random generator.
std::uint32_t computerSeed(int player);
// Puts a one-code keystroke into the keyboard buffer on behalf of a computer
// rider, behind whatever is waiting. False when the buffer was full.
bool pushComputerKey(std::uint8_t code);
// The code readKeyCode gave last was one that pushComputerKey put there.
bool lastCodeByComputer();
