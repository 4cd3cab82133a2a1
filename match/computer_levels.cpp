// The levels' handicaps and ways of thinking.
#include "match/computer_levels.h"

// A row a level, in the order of computerLevelNames.
const ComputerLevel computerLevelTable[] = {
    {0, 0, 0, followPath, 0, 0, 0, 0, 0},                // a person
    {2, 100, 1, followPath, 0, 20, 0, 6, 0},             // Novice
    {1, 0, 10, followPath, 0, 20, 0, 16, 0},             // Amateur
    {0, 0, 0, weighRoom, 40, 20, 400, 0, 0},             // Racer
    {0, 0, 0, weighTerritory, 120, 20, 400, 0, 0},       // Expert
    {0, 0, 0, weighTerritoryThenRoom, 12, 20, 200, 0, 0}, // Champion
    {0, 0, 0, searchBothRiders, 0, 60, 60000, 0, 50000}, // Legend
};

static_assert(sizeof computerLevelTable / sizeof computerLevelTable[0] == computerLevels + 1,
              "one row per level the hosts offer");
