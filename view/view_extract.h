// One rider's surroundings in the rider's own frame: what stands across and
// along the line of sight up to ten steps ahead and ten to either side.
#pragma once

#include <cstdint>

#include "shared/arena_grid.h"

constexpr int viewReach = 10;  // laterals -10..10, depths 1..10

struct ViewCell {
    EdgeCode across;  // at depth d, from lateral l to l + 1
    EdgeCode along;   // at lateral l, from depth d to d + 1
};

// Indexed [lateral + viewReach][depth - 1]; positive laterals are to the
// rider's right.
using ViewCells = ViewCell[2 * viewReach + 1][viewReach];

inline const ViewCell& CellAt(const ViewCells& cells, int lateral, int depth) {
    return cells[lateral + viewReach][depth - 1];
}

// Fills every cell for a rider on (x, y) facing `heading`. Riders off the
// field inside the wall (x or y outside 11..49) or with no valid heading see
// nothing: the cells come back empty and the grid is not read at all.
void ExtractView(const EdgeGrid& edges, Direction heading, std::uint8_t x, std::uint8_t y,
                 ViewCells& cells);
