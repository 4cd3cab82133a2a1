// What the game learns of the riders the program steers, and the keyboard
// path their steering takes. None of these calls costs virtual time: the
// computer thinks between the PC's instructions, as far as the game's pace
// is concerned.
#pragma once

#include <cstdint>

#include "platform/machine/bot_sight.h"

// Levels run from 1 (the weakest) to this.
constexpr int computerLevels = 5;
// computerLevel's answer for a player a bot program steers.
constexpr int botLevel = 99;

// 0 when a person rides `player` (1 or 2), else the computer's level.
int computerLevel(int player);
// The seed of that computer rider's own random generator for the match
// starting now: the chosen one for the first match, then at every call the
// next of a sequence drawn from it, so each match of a session is new.
std::uint32_t computerSeed(int player);
// Puts a one-code keystroke into the keyboard buffer on behalf of a computer
// rider, ahead of a person's keys waiting, so that the next key block reads
// it (after the scan code of a two-code key half read). False when the
// computer riders' slots are full.
bool pushComputerKey(std::uint8_t code);
// The same for a bot's turn, which a recording keeps.
bool pushBotKey(std::uint8_t code);
// The code readKeyCode gave last was one that pushComputerKey put there.
bool lastCodeByComputer();

// A bot's turn for this tick: -1 left, 0 straight on, 1 right. Costs no
// virtual time, however long the bot thinks.
int botTurn(int player, const BotSight& sight);
