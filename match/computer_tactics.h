// How a computer rider picks its way from what it perceives.
#pragma once

#include <cstdint>

#include "match/arena_search.h"
#include "match/computer_levels.h"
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
};

// The heading for the next step: the current one, or a quarter turn. Works
// on the picture's points, which it leaves changed.
Direction ChooseHeading(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState);

// 0..n-1 from a computer rider's own generator.
int ComputerRandomBelow(std::uint32_t& randomState, int n);
