// The computer riders' searches: the room left and the race for territory,
// on fields small enough to count by hand.
#include "match/arena_search.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int PointOf(int x, int y) { return x * latticeSize + y; }

// The field inside the wall open, less the points given closed.
struct Field {
    OpenPoints open;
    Field() {
        std::memset(open, 0, sizeof open);
        for (int x = firstFieldLine; x <= lastFieldLine; ++x) {
            for (int y = firstFieldLine; y <= lastFieldLine; ++y) open[PointOf(x, y)] = 1;
        }
    }
    void Close(int x, int y) { open[PointOf(x, y)] = 0; }
    // A wall across the field on row y.
    void CloseRow(int y) {
        for (int x = firstFieldLine; x <= lastFieldLine; ++x) Close(x, y);
    }
};

constexpr int side = lastFieldLine - firstFieldLine + 1;  // 39 points

TEST(ArenaSearch, RoomCountsWhatIsReachable) {
    Field field;
    field.Close(30, 20);
    EXPECT_EQ(RoomFrom(field.open, PointOf(30, 20)), side * side - 1);
    field.CloseRow(30);
    // Rows 11..29 above the wall; the start point itself is closed.
    EXPECT_EQ(RoomFrom(field.open, PointOf(30, 20)), side * 19 - 1);
}

TEST(ArenaSearch, TerritoryGoesToWhoeverComesFirst) {
    struct Case {
        const char* name;
        bool wall;         // row 30 closed between the riders
        bool theirsAhead;
        int mine, theirs;  // -1: only mine < theirs asked
        bool touching;
    };
    // Riders on (30, 20) and (30, 40): row 30 is as far from both.
    const Case cases[] = {
        {"even start: halves, row 30 shared", false, false, side * 19 - 1, side * 19 - 1, true},
        {"the other a step ahead takes row 30 and more", false, true, -1, -1, true},
        {"walled apart: each its own part", true, false, side * 19 - 1, side * 19 - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field;
        field.Close(30, 20);
        field.Close(30, 40);
        if (c.wall) field.CloseRow(30);
        const Territory territory = TerritoryBetween(field.open, PointOf(30, 20), PointOf(30, 40), c.theirsAhead);
        if (c.mine >= 0) {
            EXPECT_EQ(territory.mine, c.mine);
            EXPECT_EQ(territory.theirs, c.theirs);
        } else {
            EXPECT_LT(territory.mine, territory.theirs);
            EXPECT_GE(territory.theirs, side * 20 - 1);
        }
        EXPECT_EQ(territory.touching, c.touching);
    }
}

// A rider that leaves its room through a point it cannot come back over
// rides on in only one of the rooms beyond.
TEST(ArenaSearch, FillCountsOnlyTheRoomsOneWayCanRide) {
    Field open;
    open.Close(30, 12);
    const ChamberFill whole = FillEstimate(open.open, PointOf(30, 12));
    EXPECT_GE(whole.points, side * side - 2);
    EXPECT_LE(whole.points, side * side - 1);
    // Rows 11 and 13 joined only through (30, 12): from the west end of row
    // 11, to (30, 11), down, then one half of row 13; or all of row 11.
    Field junction;
    for (const int y : {12, 14}) junction.CloseRow(y);
    junction.open[PointOf(30, 12)] = 1;
    junction.Close(firstFieldLine, 11);
    const ChamberFill fill = FillEstimate(junction.open, PointOf(firstFieldLine, 11));
    EXPECT_EQ(RoomFrom(junction.open, PointOf(firstFieldLine, 11)), (side - 1) + 1 + side);
    EXPECT_EQ(fill.points, 19 + 1 + 1 + 19);
    EXPECT_GE(fill.examined, fill.points);
}

}  // namespace
