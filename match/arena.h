// The arena's reset at every round start and the edge a rider's next step
// crosses.
#pragma once

#include <cstdint>

#include "shared/arena_grid.h"

// Empties both grids and lays the arena wall on its lines.
void ResetArena(PointGrid& points, EdgeGrid& edges);
// The edge a rider on (x, y) heading `heading` crosses with its next step.
EdgeCode& EdgeAhead(EdgeGrid& edges, std::uint8_t x, std::uint8_t y, Direction heading);
