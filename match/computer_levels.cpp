// The levels' handicaps and ways of thinking.
#include "match/computer_levels.h"

// A row a level, in the order of computerLevelNames.
const ComputerLevel computerLevelTable[] = {
    {0, 0, 0, followPath, 0, 0, 0, 0},                 // a person
    {2, 100, 1, followPath, 0, 20, 0, 6},              // Novice
    {1, 200, 6, followPath, 0, 20, 0, 16},             // Amateur
    {0, 0, 0, weighRoom, 40, 20, 400, 0},              // Racer
    {0, 0, 0, weighTerritory, 120, 20, 400, 0},        // Expert
    {0, 0, 0, weighTerritoryThenRoom, 12, 20, 200, 0}, // Champion
};

static_assert(sizeof computerLevelTable / sizeof computerLevelTable[0] == computerLevels + 1,
              "one row per level the hosts offer");
