// The levels' handicaps and ways of thinking.
#include "match/computer_levels.h"

#include "platform/machine/computer_riders.h"

const ComputerLevel computerLevelTable[6] = {
    {"Person", 0, 0, 0, followPath, 0, 0, 0, 0},
    {"Novice", 2, 100, 1, followPath, 0, 20, 0, 6},
    {"Amateur", 1, 200, 6, followPath, 0, 20, 0, 16},
    {"Racer", 0, 0, 0, weighRoom, 40, 20, 400, 0},
    {"Expert", 0, 0, 0, weighTerritory, 120, 20, 400, 0},
    {"Champion", 0, 0, 0, weighTerritoryThenRoom, 12, 20, 200, 0},
};

static_assert(sizeof computerLevelTable / sizeof computerLevelTable[0] == computerLevels + 1,
              "one entry per level the hosts offer");
