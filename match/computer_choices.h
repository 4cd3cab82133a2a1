// What a computer rider sees when it decides, and its ways to ride on.
#pragma once

#include <cstdint>

#include "match/arena_search.h"
#include "shared/arena_grid.h"

// What a computer rider knows when it decides: the open points and both
// riders (the other as the rider saw it), points numbered as in OpenPoints.
struct ArenaPicture {
    OpenPoints open;
    int me;
    Direction myHeading;
    int other;
    Direction otherHeading;
    int tick;  // of the round, from 0
    int myLives;  // bikes left, this round's included
    int otherLives;
};

// One way to ride on: its heading, the point it leads to, its worth.
struct Choice {
    Direction heading;
    int point;
    int score;
};
// Straight on first, then left, then right, each scored as a crash.
void ListChoices(int point, Direction heading, Choice choices[3]);
// The best score; straight on wins a tie, otherwise chance picks a side.
// With `nearlyEqual`, chance picks among every way that close to the best.
Direction Best(const Choice choices[3], int nearlyEqual, std::uint32_t& randomState);

// 0..n-1 from a computer rider's own generator.
int ComputerRandomBelow(std::uint32_t& randomState, int n);
