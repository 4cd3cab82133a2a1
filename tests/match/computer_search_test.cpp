// The top level's search in positions where one step decides: a point the
// other rider may take in the same step, judged by what a crash of both does
// to the match.
#include "match/computer_search.h"

#include <gtest/gtest.h>

#include <cstring>

#include "match/computer_tactics.h"

namespace {

constexpr Direction none = 9;

// Field coordinates, 0..38.
int PointOf(int x, int y) { return (x + firstFieldLine) * latticeSize + y + firstFieldLine; }

struct Position {
    const char* name;
    int myX, myY;
    Direction myHeading;
    int otherX, otherY;
    Direction otherHeading;
    int myLives, otherLives;
    Direction wrong;  // never this
    Direction right;  // always this (none: any but the wrong one)
    int trails[2][4];  // closed from (x, y) to (x, y) along a row or column (all 0: none)
};

void CloseTrail(OpenPoints& open, const int (&trail)[4]) {
    const int dx = trail[2] > trail[0] ? 1 : trail[2] < trail[0] ? -1 : 0;
    const int dy = trail[3] > trail[1] ? 1 : trail[3] < trail[1] ? -1 : 0;
    for (int x = trail[0], y = trail[1];; x += dx, y += dy) {
        open[PointOf(x, y)] = 0;
        if (x == trail[2] && y == trail[3]) return;
    }
}

Direction Choose(const Position& p, std::uint32_t seed, int tick) {
    ArenaPicture picture{};
    for (int x = 0; x < 39; ++x) {
        for (int y = 0; y < 39; ++y) picture.open[PointOf(x, y)] = 1;
    }
    for (const auto& trail : p.trails) {
        if (trail[0] != trail[2] || trail[1] != trail[3]) CloseTrail(picture.open, trail);
    }
    picture.me = PointOf(p.myX, p.myY);
    picture.other = PointOf(p.otherX, p.otherY);
    picture.open[picture.me] = 0;
    picture.open[picture.other] = 0;
    picture.myHeading = p.myHeading;
    picture.otherHeading = p.otherHeading;
    picture.myLives = p.myLives;
    picture.otherLives = p.otherLives;
    picture.tick = tick;
    OpenPoints before;
    std::memcpy(before, picture.open, sizeof before);
    std::uint32_t random = seed;
    const Direction heading = ChooseHeading(picture, computerLevelTable[computerLevels], random);
    EXPECT_EQ(std::memcmp(before, picture.open, sizeof before), 0) << "the picture is left as found";
    return heading;
}

TEST(TopLevelSearch, StepsOffThePointsTheOtherMayTake) {
    const Position positions[] = {
        // Come up column 19 to the north wall, the other along row 1 from
        // the west: west is one of its next points, east is free.
        {"at the north wall, the other below-west heading east", 19, 0, north, 18, 1, east, 3, 3, west, east,
         {{19, 1, 19, 10}, {5, 1, 17, 1}}},
        {"the same mirrored", 19, 0, north, 20, 1, west, 3, 3, east, west, {{19, 1, 19, 10}, {33, 1, 21, 1}}},
        {"face to face, one point between", 19, 10, south, 19, 12, north, 3, 3, south, none, {}},
        {"a round's start, one point between", 19, 18, south, 19, 20, north, 3, 3, south, none,
         {{19, 4, 19, 17}, {19, 34, 19, 21}}},
        {"face to face, its last bike", 19, 10, south, 19, 12, north, 1, 2, south, none, {}},
        {"crossing ahead of the other", 10, 20, east, 11, 21, north, 3, 3, east, none, {}},
        {"a corner: the only free point is one the other may take", 0, 0, north, 1, 1, east, 3, 3, none, east, {}},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.name);
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            for (const int tick : {0, 100}) {
                const Direction heading = Choose(p, seed, tick);
                EXPECT_NE(heading, p.wrong) << "seed " << seed << ", tick " << tick;
                if (p.right != none) {
                    EXPECT_EQ(heading, p.right) << "seed " << seed << ", tick " << tick;
                }
            }
        }
    }
}

// A crash of both is worth what it does to the match: with the other's last
// bike and one of its own left it wins, with its own last bike it loses, and
// otherwise it is below any round still ridden, never worth seeking.
TEST(TopLevelSearch, WeighsACrashOfBothByTheMatch) {
    EXPECT_GT(BothCrashedScore(2, 1), wonScore * 9 / 10);
    EXPECT_EQ(BothCrashedScore(1, 3), -wonScore);
    for (const int lives : {1, 2, 3}) {
        EXPECT_LT(BothCrashedScore(lives, lives), -wonScore / 2);
    }
    EXPECT_LT(BothCrashedScore(2, 3), BothCrashedScore(3, 2));
}

}  // namespace
