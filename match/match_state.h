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

// Where a rider stood and went in one tick, as another rider saw it.
struct RiderSighting {
    std::uint8_t x;
    std::uint8_t y;
    Direction heading;
};

// The sighting of now and two before it: the slowest level sees the other
// rider two ticks late (a level that asked for more would get two).
constexpr int sightingsKept = 3;

// The program's steering of one rider; level 0 where a person rides.
struct ComputerRider {
    std::uint8_t level;
    std::uint32_t randomState;  // its own generator, apart from the game's
    bool keyWaiting;            // its last key has not been read yet
    // The other rider in the latest ticks, newest first; `sightings` of them
    // are valid.
    RiderSighting seen[sightingsKept];
    std::uint8_t sightings;
    std::uint16_t tick;  // decisions in this round so far
};

struct MatchState {
    Rider riders[3];  // by player number: [1] and [2]; [0] unused
    ComputerRider computers[3];
    PointGrid points;
    EdgeGrid edges;
    std::uint8_t firstCode;   // the key codes read in the current tick
    std::uint8_t secondCode;
};

// The page of the two-page play mode that is on show while a tick draws.
extern std::int16_t drawPage;
