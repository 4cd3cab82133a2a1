// The arena's lattice as every part of the game sees it: headings, the two
// grids (points the riders visited this round, what stands on every edge)
// and where the wall runs.
#pragma once

#include <cstdint>

// A rider's heading: 0 north (y falls), 1 east, 2 south, 3 west.
using Direction = std::uint8_t;
constexpr Direction north = 0;
constexpr Direction east = 1;
constexpr Direction south = 2;
constexpr Direction west = 3;

inline Direction TurnLeft(Direction heading) { return (heading + 3) % 4; }
inline Direction TurnRight(Direction heading) { return (heading + 1) % 4; }

constexpr int latticeSize = 61;  // points 0..60 on each axis

// The wall runs along these lines on both axes; a rider still in the race
// stands on the field between them, both coordinates in 11..49.
constexpr std::uint8_t firstWallLine = 10;
constexpr std::uint8_t lastWallLine = 50;
constexpr std::uint8_t firstFieldLine = firstWallLine + 1;
constexpr std::uint8_t lastFieldLine = lastWallLine - 1;

// 0 free, 1 or 2: visited by that player this round. Indexed [x][y].
using PointGrid = std::uint8_t[latticeSize][latticeSize];

// What stands on a lattice edge.
using EdgeCode = std::uint8_t;
constexpr EdgeCode emptyEdge = 0;
constexpr EdgeCode trailOfPlayer1 = 1;
constexpr EdgeCode trailOfPlayer2 = 2;
constexpr EdgeCode arenaWall = 3;
constexpr EdgeCode bikeOfPlayer1 = 4;
constexpr EdgeCode bikeOfPlayer2 = 5;

// The two edges leaving a point east and south; every edge lives in the
// cell of its west or north end.
struct EdgeCell {
    EdgeCode east;
    EdgeCode south;
};
using EdgeGrid = EdgeCell[latticeSize][latticeSize];
