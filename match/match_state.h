// The state one match owns for its whole length: both riders and the arena.
#pragma once

#include <cstdint>

#include "shared/arena_grid.h"

struct Rider {
    std::uint8_t x;
    std::uint8_t y;
    Direction heading;
    std::uint8_t lives;
    bool alive;
    bool turnedThisTick;
};

struct MatchState {
    Rider riders[3];  // by player number: [1] and [2]; [0] unused
    PointGrid points;
    EdgeGrid edges;
    std::uint8_t firstCode;   // the key codes read in the current tick
    std::uint8_t secondCode;
};

// The page of the two-page play mode that is on show while a tick draws.
extern std::int16_t drawPage;
