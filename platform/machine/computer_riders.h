// What the game learns of the riders the program steers, and the keyboard
// path their steering takes. None of these calls costs virtual time: the
// computer thinks between the PC's instructions, as far as the game's pace
// is concerned.
#pragma once

#include <cstdint>
#include <iterator>

#include "platform/machine/bot_sight.h"

// The computer's levels as the hosts offer them, from 1 (the weakest). The
// game keeps each level's tactics in a table of its own, one row a level;
// the help, the manual, the README and the page list the levels as this
// table has them (tests/platform/machine/computer_levels_test.cpp writes them anew).
struct ComputerLevelName {
    const char* name;
    const char* rides;  // how it rides, in the README's table
    const char* hint;   // the same in a few words, on the page
};

constexpr ComputerLevelName computerLevelNames[] = {
    {"Novice",
     "sees the other bike two steps late, looks one step ahead, misses one needed turn in a hundred, and wanders "
     "off a clear way now and then as a round opens",
     "reacts late and misses a turn now and then"},
    {"Amateur",
     "sees the other bike one step late, checks ten steps of its way ahead, never misses a needed turn, wanders "
     "less",
     "looks a few steps ahead"},
    {"Racer", "sees at once; takes the way with the most room left to ride, close along the walls",
     "keeps to the most room"},
    {"Expert",
     "races for territory: takes the way from which it reaches the most of the arena before you can, cutting you "
     "off; loosely, among ways nearly as good",
     "races you for the arena and cuts you off"},
    {"Champion",
     "races for territory as the Expert, but keeps to the best ways; once the two bikes are walled apart, rides out "
     "its own part row by row, close along its walls, leaving no gaps behind",
     "also wastes no room once you are walled apart"},
    {"Legend",
     "thinks several steps ahead for both bikes, answering each of its moves with your best reply; scores by the "
     "arena each bike reaches first, weighs a head-on crash by what it does to the match, and once walled apart "
     "fills its part chamber by chamber",
     "plays out your replies and traps you"},
};

constexpr int computerLevels = static_cast<int>(std::size(computerLevelNames));
// The level of a rider whose level was not given.
constexpr int defaultComputerLevel = 3;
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
