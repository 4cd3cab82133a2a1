// Searches over the arena as a computer rider perceives it. Points are
// numbered x * latticeSize + y; open[point] is 1 where a rider may still go
// and 0 on visited points, on the wall and beyond it.
#pragma once

#include <cstdint>

#include "shared/arena_grid.h"

constexpr int pointCount = latticeSize * latticeSize;

using OpenPoints = std::uint8_t[pointCount];

// One step from a point in each heading, by Direction.
constexpr int stepOf[4] = {-1, latticeSize, 1, -latticeSize};

// Open points reachable from `from` (which itself is not counted).
int RoomFrom(const OpenPoints& open, int from);

// The open points each of two riders reaches before the other, racing from
// `mine` and `theirs`; `theirsAhead`: the other rider starts one step ahead.
// `touching` is false when the two cannot meet at all.
struct Territory {
    int mine;
    int theirs;
    bool touching;
};
Territory TerritoryBetween(const OpenPoints& open, int mine, int theirs, bool theirsAhead);

// How many of a point's four neighbours are closed.
int ClosedNeighbours(const OpenPoints& open, int point);

// The points a rider standing on `from` may still ride, by its chambers:
// the room up to each articulation point fills whole (as far as the colours
// of a chessboard let a path alternate), and of the rooms beyond, only the
// best one, since a rider that leaves through such a point never comes back.
// `examined`: the points the search met, its cost.
struct ChamberFill {
    int points;
    int examined;
};
ChamberFill FillEstimate(const OpenPoints& open, int from);
