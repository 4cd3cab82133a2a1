// The arena's lattice: which points the riders have visited this round and
// what stands on every edge (trails, the wall, the bikes while drawing).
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

// Empties both grids and lays the arena wall on the lines 10 and 50.
void ResetArena(PointGrid& points, EdgeGrid& edges);
// The edge a rider on (x, y) heading `heading` crosses with its next step.
EdgeCode& EdgeAhead(EdgeGrid& edges, std::uint8_t x, std::uint8_t y, Direction heading);
