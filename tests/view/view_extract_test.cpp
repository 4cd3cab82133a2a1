// Where arena edges land in a rider's frame, and what the extraction may read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "match/arena.h"
#include "view/view_extract.h"

namespace {

// Put into the cells before a call. It is not zero, so a face that ExtractView fails to write
// turns up in NonEmptyFaces and breaks the comparison.
constexpr EdgeCode unwritten = 0x77;
constexpr EdgeCode forbidden = 6;  // no real code: seeing it means a forbidden read

enum class Face { across, along, nowhere };

// One edge to plant and the face where it must appear. With eastByte the edge runs from (cellX,
// cellY) to (cellX + 1, cellY), otherwise to (cellX, cellY + 1). For Face::nowhere the lateral and
// depth are not used.
struct Placement {
    const char* what;
    Direction heading;
    int cellX;
    int cellY;
    bool eastByte;
    Face face;
    int lateral;
    int depth;
};

void FillView(ViewCells& cells, EdgeCode value) { std::memset(cells, value, sizeof(ViewCells)); }

// Every face holding a non-zero code, as (face, lateral, depth, code).
struct SeenFace {
    Face face;
    int lateral;
    int depth;
    EdgeCode code;
    bool operator==(const SeenFace&) const = default;
};

// The order is part of the result: lateral from left to right, then depth from near to far, across
// before along. Expected lists with several faces must be built in the same order.
std::vector<SeenFace> NonEmptyFaces(const ViewCells& cells) {
    std::vector<SeenFace> seen;
    for (int lateral = -viewReach; lateral <= viewReach; ++lateral) {
        for (int depth = 1; depth <= viewReach; ++depth) {
            const ViewCell& cell = CellAt(cells, lateral, depth);
            if (cell.across != emptyEdge) {
                seen.push_back({Face::across, lateral, depth, cell.across});
            }
            if (cell.along != emptyEdge) {
                seen.push_back({Face::along, lateral, depth, cell.along});
            }
        }
    }
    return seen;
}

// Depth counts steps ahead of the rider and lateral counts steps to the right, negative to the
// left. Heading east, (33, 28)-(33, 29) is 33 - 30 = 3 ahead and starts at 28 - 30 = -2. Heading
// south the right side is west, so (25, 36)-(26, 36) lies at lateral 30 - 26 = 4, depth 6. An edge
// touching the rider's own point or lying behind is at depth 0 or less and has no face.
TEST(ExtractView, EachEdgeLandsInOneFaceOfTheRidersFrame) {
    // The rider stands on (30, 30); each case plants one edge in an empty grid.
    const Placement cases[] = {
        {"east: (33,28)-(33,29) two left, three ahead", east, 33, 28, false, Face::across, -2, 3},
        {"east: (31,30)-(32,30) straight ahead", east, 31, 30, true, Face::along, 0, 1},
        {"east: (33,27)-(34,27)", east, 33, 27, true, Face::along, -3, 3},
        {"east: (40,40)-(41,40) far right corner", east, 40, 40, true, Face::along, 10, 10},
        {"east: (41,30)-(41,31) at depth 11", east, 41, 30, false, Face::nowhere, 0, 0},
        {"east: (31,41)-(32,41) at lateral 11", east, 31, 41, true, Face::nowhere, 0, 0},
        {"south: (28,35)-(28,36) right is west", south, 28, 35, false, Face::along, 2, 5},
        {"south: (25,36)-(26,36)", south, 25, 36, true, Face::across, 4, 6},
        {"south: (19,40)-(20,40) rightmost across", south, 19, 40, true, Face::across, 10, 10},
        {"south: (39,40)-(40,40) leftmost across", south, 39, 40, true, Face::across, -10, 10},
        {"north: (30,29)-(30,30) own bike mark", north, 30, 29, false, Face::nowhere, 0, 0},
        {"north: (30,28)-(30,29)", north, 30, 28, false, Face::along, 0, 1},
        {"north: (33,27)-(34,27)", north, 33, 27, true, Face::across, 3, 3},
        {"north: (20,19)-(20,20) far left", north, 20, 19, false, Face::along, -10, 10},
        {"west: (26,27)-(26,28)", west, 26, 27, false, Face::across, 2, 4},
        {"west: (27,33)-(28,33)", west, 27, 33, true, Face::along, -3, 2},
        {"west: (30,30)-(31,30) behind", west, 30, 30, true, Face::nowhere, 0, 0},
        {"west: (30,29)-(30,30) beside", west, 30, 29, false, Face::nowhere, 0, 0},
    };
    for (const Placement& c : cases) {
        EdgeGrid edges{};
        EdgeCell& cell = edges[c.cellX][c.cellY];
        (c.eastByte ? cell.east : cell.south) = trailOfPlayer2;
        ViewCells cells;
        FillView(cells, unwritten);
        ExtractView(edges, c.heading, 30, 30, cells);
        std::vector<SeenFace> expected;
        if (c.face != Face::nowhere) {
            expected.push_back({c.face, c.lateral, c.depth, trailOfPlayer2});
        }
        // Comparing the full list also catches an edge that shows up in a second face.
        EXPECT_EQ(NonEmptyFaces(cells), expected) << c.what;
    }
}

// From x = 11 heading west, the wall is at depth 1. Each lateral must show one across piece of it,
// and nothing may appear at greater depths or along the line of sight.
TEST(ExtractView, RiderOneStepFromTheWestWallSeesOnlyTheWall) {
    PointGrid points;
    EdgeGrid edges;
    ResetArena(points, edges);
    ViewCells cells;
    FillView(cells, unwritten);
    ExtractView(edges, west, 11, 30, cells);
    std::vector<SeenFace> expected;
    for (int lateral = -viewReach; lateral <= viewReach; ++lateral) {
        expected.push_back({Face::across, lateral, 1, arenaWall});
    }
    EXPECT_EQ(NonEmptyFaces(cells), expected);
}

// The grid between guard cells, so that a read past either end shows too.
struct GuardedGrid {
    EdgeCell before[latticeSize];
    EdgeGrid edges;
    EdgeCell after[latticeSize];
};

void MarkEverything(GuardedGrid& grid) { std::memset(&grid, forbidden, sizeof(grid)); }

// Empties the cells a rider on (x, y) may read: columns x-11..x+10, rows y-11..y+10.
void AllowReadsAround(GuardedGrid& grid, int x, int y) {
    // The bounds differ because an edge is stored at its end with the lower index. Heading west,
    // the along face at depth 10 runs from x - 10 to x - 11 and is stored at x - 11; heading east
    // it runs from x + 10 to x + 11 and is stored at x + 10.
    for (int cx = x - 11; cx <= x + 10; ++cx) {
        for (int cy = y - 11; cy <= y + 10; ++cy) {
            grid.edges[cx][cy] = {};
        }
    }
}

TEST(ExtractView, ReadsStayNextToRidersOnTheFieldsCorners) {
    struct Corner {
        std::uint8_t x;
        std::uint8_t y;
    };
    // These corners take the allowed cells to their limits: 11 - 11 = 0 at the low end and 49 + 10
    // = 59 at the high end.
    for (const Corner corner : {Corner{11, 11}, Corner{49, 11}, Corner{11, 49}, Corner{49, 49}}) {
        // The loop needs the headings numbered without gaps, with north first and west last.
        for (Direction heading = north; heading <= west; ++heading) {
            GuardedGrid grid;
            MarkEverything(grid);
            AllowReadsAround(grid, corner.x, corner.y);
            ViewCells cells;
            ExtractView(grid.edges, heading, corner.x, corner.y, cells);
            EXPECT_EQ(NonEmptyFaces(cells), std::vector<SeenFace>{})
                << "rider at (" << int{corner.x} << ", " << int{corner.y} << ") heading "
                << int{heading};
        }
    }
}

TEST(ExtractView, RiderOn49_49ReachesIndex59) {
    // The far right corner of the view heading east and the far left one
    // heading south are the same edge, (59, 59)-(59, 60).
    GuardedGrid grid;
    MarkEverything(grid);
    AllowReadsAround(grid, 49, 49);
    // Planted after AllowReadsAround, which would empty it again. Heading east, the edge is 59 -
    // 49 = 10 ahead and 10 to the right; heading south, the same distance to the east counts as
    // lateral -10.
    grid.edges[59][59].south = trailOfPlayer1;
    ViewCells cells;
    ExtractView(grid.edges, east, 49, 49, cells);
    EXPECT_EQ(NonEmptyFaces(cells),
              (std::vector<SeenFace>{{Face::across, 10, 10, trailOfPlayer1}}));
    // The cells still hold the view to the east, so this call must also clear the across face
    // found before.
    ExtractView(grid.edges, south, 49, 49, cells);
    EXPECT_EQ(NonEmptyFaces(cells),
              (std::vector<SeenFace>{{Face::along, -10, 10, trailOfPlayer1}}));
}

TEST(ExtractView, RidersOffTheFieldSeeNothingAndReadNothing) {
    struct Position {
        std::uint8_t x;
        std::uint8_t y;
        Direction heading;
    };
    // The first four riders are one step outside the field, whose coordinates run from 11 to 49.
    // The next three are far outside it, and the last two stand on the field with headings that
    // are not directions.
    const Position cases[] = {{10, 30, west}, {50, 30, east}, {30, 10, north}, {30, 50, south},
                              {0, 0, north},  {60, 60, east}, {255, 255, south}, {30, 30, 4},
                              {30, 30, 255}};
    for (const Position& c : cases) {
        GuardedGrid grid;
        // No cell is opened for reading here, so a code taken from anywhere in the grid shows up
        // as forbidden. The cells start as unwritten, so ExtractView must empty them even when it
        // refuses the position.
        MarkEverything(grid);
        ViewCells cells;
        FillView(cells, unwritten);
        ExtractView(grid.edges, c.heading, c.x, c.y, cells);
        EXPECT_EQ(NonEmptyFaces(cells), std::vector<SeenFace>{})
            << "rider at (" << int{c.x} << ", " << int{c.y} << ") heading " << int{c.heading};
    }
}

}  // namespace
