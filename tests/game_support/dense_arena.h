// A crowded arena for benchmarks and tests: trails on four edges in five
// inside the wall, player 1's in the west half, player 2's in the east. The
// riders face each other along row 30, which is kept clear between them so
// that each view shows the other bike.
#pragma once

#include "match/match_state.h"

namespace testing_support {

inline void LayDenseArena(MatchState& match) {
    for (int x = firstFieldLine; x < lastWallLine; ++x) {
        for (int y = firstFieldLine; y < lastWallLine; ++y) {
            const EdgeCode trail = x < 30 ? trailOfPlayer1 : trailOfPlayer2;
            const bool inLane = x >= 25 && x < 32;
            const bool clearEast = (x + 2 * y) % 5 == 0 || (inLane && y == 30);
            const bool clearSouth = (2 * x + y) % 5 == 0 || (inLane && (y == 29 || y == 30));
            match.edges[x][y].east = clearEast ? emptyEdge : trail;
            match.edges[x][y].south = clearSouth ? emptyEdge : trail;
        }
    }
    match.riders[1] = Rider{25, 30, east, 3, true, false};
    match.riders[2] = Rider{32, 30, west, 3, true, false};
}

}  // namespace testing_support
