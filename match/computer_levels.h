// The computer rider's levels, from one a beginner beats to one that strong
// players find hard.
#pragma once

#include <cstdint>

#include "platform/machine/computer_riders.h"

// How a level weighs its three choices (straight on, left, right).
using Planning = std::uint8_t;
constexpr Planning followPath = 0;       // can it ride lookAhead more steps that way?
constexpr Planning weighRoom = 1;        // how much of the arena can it still reach that way?
constexpr Planning weighTerritory = 2;   // how much does it reach before the other rider?
constexpr Planning weighTerritoryThenRoom = 3;  // that, and once walled apart, the room as weighRoom
constexpr Planning searchBothRiders = 4;  // its moves and the other's replies, some steps deep

struct ComputerLevel {
    std::uint8_t reactionTicks;  // sees the other rider as it was this many ticks ago
    std::uint8_t missOneIn;      // misses one needed turn in this many (0: never)
    std::uint8_t lookAhead;      // steps of its own way it checks (followPath)
    Planning planning;
    // Ways whose scores are this close to the best are worth the same to it:
    // its own generator picks among them (0: only exact ties).
    std::uint16_t nearlyEqual;
    // In a round's first openingTicks ticks it counts openingNearlyEqual
    // instead, so that rounds open in many ways.
    std::uint8_t openingTicks;
    std::uint16_t openingNearlyEqual;
    // followPath: in the opening ticks it leaves a clear way for another as
    // clear once in this many ticks (0: never).
    std::uint8_t wanderOneIn;
    // searchBothRiders: the points it may examine, scoring positions, for one
    // decision (a cost the same on every host, unlike time).
    std::uint32_t searchPoints;
};

// By level, 1 to computerLevels (their names are the platform's); [0] is a person.
extern const ComputerLevel computerLevelTable[computerLevels + 1];
