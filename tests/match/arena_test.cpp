// The arena reset and the edge ahead of a rider.
#include <gtest/gtest.h>

#include <cstring>

#include "match/arena.h"

namespace {

struct Arena {
    PointGrid points;
    EdgeGrid edges;
};

// Filled with leftovers first, so that the reset has to clear everything.
Arena ResetAfterOldRound() {
    Arena arena;
    std::memset(arena.points, 2, sizeof arena.points);
    std::memset(arena.edges, 1, sizeof arena.edges);
    ResetArena(arena.points, arena.edges);
    return arena;
}

TEST(ResetArena, ClearsBothGridsAndLaysExactlyTheWall) {
    const Arena arena = ResetAfterOldRound();
    int wallBytes = 0;
    for (int x = 0; x < latticeSize; ++x) {
        for (int y = 0; y < latticeSize; ++y) {
            EXPECT_EQ(arena.points[x][y], 0) << x << "," << y;
            for (EdgeCode code : {arena.edges[x][y].east, arena.edges[x][y].south}) {
                EXPECT_TRUE(code == emptyEdge || code == arenaWall) << x << "," << y;
                wallBytes += code == arenaWall ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(wallBytes, 164);
    // The four closed sides of the square (10,10)-(50,50).
    for (int i = 10; i < 50; ++i) {
        EXPECT_EQ(arena.edges[i][10].east, arenaWall) << i;
        EXPECT_EQ(arena.edges[i][50].east, arenaWall) << i;
        EXPECT_EQ(arena.edges[10][i].south, arenaWall) << i;
        EXPECT_EQ(arena.edges[50][i].south, arenaWall) << i;
    }
}

TEST(ResetArena, SidesRunOneStepPastTheirFarCornerOnly) {
    const Arena arena = ResetAfterOldRound();
    struct Case {
        int x, y;
        bool eastByte;
        EdgeCode expected;
    };
    const Case cases[] = {
        {50, 10, true, arenaWall},   // north side continued east
        {50, 50, true, arenaWall},   // south side continued east
        {10, 50, false, arenaWall},  // west side continued south
        {50, 50, false, arenaWall},  // east side continued south
        {9, 10, true, emptyEdge},    // nothing before the first corner
        {10, 9, false, emptyEdge},
        {50, 9, false, emptyEdge},
        {9, 50, true, emptyEdge},
    };
    for (const Case& c : cases) {
        const EdgeCell& cell = arena.edges[c.x][c.y];
        EXPECT_EQ(c.eastByte ? cell.east : cell.south, c.expected)
            << c.x << "," << c.y << (c.eastByte ? " east" : " south");
    }
}

TEST(EdgeAhead, NamesTheByteOfTheEdgeTheNextStepCrosses) {
    static EdgeGrid edges;
    struct Case {
        std::uint8_t x, y;
        Direction heading;
        EdgeCode* expected;
    };
    const Case cases[] = {
        {30, 15, south, &edges[30][15].south},
        {30, 45, north, &edges[30][44].south},
        {11, 20, west, &edges[10][20].east},  // empty, leads onto the wall line
        {30, 15, east, &edges[30][15].east},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(&EdgeAhead(edges, c.x, c.y, c.heading), c.expected)
            << int(c.x) << "," << int(c.y) << " heading " << int(c.heading);
    }
}

TEST(Direction, TurnsWrapAround) {
    EXPECT_EQ(TurnLeft(north), west);
    EXPECT_EQ(TurnRight(west), north);
    EXPECT_EQ(TurnLeft(east), north);
    EXPECT_EQ(TurnRight(south), west);
}

}  // namespace
