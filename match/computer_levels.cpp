// The levels' handicaps and ways of thinking.
#include "match/computer_levels.h"

#include "platform/machine/computer_riders.h"

const ComputerLevel computerLevelTable[6] = {
    {"Person", 0, 0, 0, followPath},
    {"Novice", 2, 100, 1, followPath},
    {"Amateur", 1, 200, 6, followPath},
    {"Racer", 0, 0, 0, weighRoom},
    {"Expert", 0, 0, 0, weighTerritory},
    {"Champion", 0, 0, 0, weighTerritoryThenRoom},
};

static_assert(sizeof computerLevelTable / sizeof computerLevelTable[0] == computerLevels + 1,
              "one entry per level the hosts offer");
