// The levels' handicaps and ways of thinking.
#include "match/computer_levels.h"

// A row a level, in the order of computerLevelNames.
const ComputerLevel computerLevelTable[] = {
    {0, 0, 0, followPath},              // a person
    {2, 100, 1, followPath},            // Novice
    {1, 200, 6, followPath},            // Amateur
    {0, 0, 0, weighRoom},               // Racer
    {0, 0, 0, weighTerritory},          // Expert
    {0, 0, 0, weighTerritoryThenRoom},  // Champion
};

static_assert(sizeof computerLevelTable / sizeof computerLevelTable[0] == computerLevels + 1,
              "one row per level the hosts offer");
