// One rider's first-person window, drawn far to near from the arena edges.
#pragma once

#include <cstdint>

#include "shared/arena_grid.h"

// Draws the view of a rider on (x, y), 11..49 each, into window row 1 (top)
// or 2 (bottom) of the active page. Leaves the viewport at the whole screen
// without clipping and the fill style solid black.
void DrawRiderView(const EdgeGrid& edges, std::uint8_t row, Direction heading, std::uint8_t x,
                   std::uint8_t y);
