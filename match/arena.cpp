// The arena's two grids: the reset at every round start and the edge a
// rider's next step crosses.
#include "match/arena.h"

void ResetArena(PointGrid& points, EdgeGrid& edges) {
    for (int x = 0; x < latticeSize; ++x) {
        for (int y = 0; y < latticeSize; ++y) {
            points[x][y] = 0;
            edges[x][y] = EdgeCell{emptyEdge, emptyEdge};
        }
    }
    // 41 edges a side, one more than the side is long: each side runs one
    // step past its far corner.
    for (std::uint8_t i = firstWallLine; i <= lastWallLine; ++i) {
        edges[i][firstWallLine].east = arenaWall;
        edges[i][lastWallLine].east = arenaWall;
        edges[firstWallLine][i].south = arenaWall;
        edges[lastWallLine][i].south = arenaWall;
    }
}

EdgeCode& EdgeAhead(EdgeGrid& edges, std::uint8_t x, std::uint8_t y, Direction heading) {
    switch (heading) {
    case north:
        return edges[x][y - 1].south;
    case east:
        return edges[x][y].east;
    case south:
        return edges[x][y].south;
    default:
        return edges[x - 1][y].east;
    }
}
