// The view pass: its window, its far-to-near order and what reaches the screen.
#include <gtest/gtest.h>

#include <vector>

#include "match/arena.h"
#include "play_mode_fixture.h"
#include "shared/play_screen_layout.h"
#include "tests/support/recorded_calls.h"
#include "view/view_pass.h"

namespace {

using platform::GraphicsCall;
using testing_support::Call;

// A rider on (30, 30) heading north sees across(l, d) on the east byte of
// (30 + l, 30 - d) and along(l, d) on the south byte of (30 + l, 29 - d).
EdgeCode& AcrossNorth(EdgeGrid& edges, int lateral, int depth) {
    return edges[30 + lateral][30 - depth].east;
}
// The along edge runs from row 30 - d to row 29 - d and is kept in the cell of its north end,
// hence one row less than above.
EdgeCode& AlongNorth(EdgeGrid& edges, int lateral, int depth) {
    return edges[30 + lateral][29 - depth].south;
}

TEST_F(ViewDrawingTest, CellsOfOneDepthGoOutsideInAcrossBeforeAlong) {
    EdgeGrid edges{};
    for (int lateral = -10; lateral <= 10; ++lateral) {
        AcrossNorth(edges, lateral, 5) = arenaWall;
        AlongNorth(edges, lateral, 5) = arenaWall;
    }
    // Outlined walls give one rectangle per across face and one drawpoly per along face, the two
    // names filtered below; solid ones would go through bar and fillpoly.
    GameSettings.solidWalls = false;
    platform::GraphicsRecorder recorder;
    DrawRiderView(edges, 1, north, 30, 30);

    // Outline faces at depth 5 start at x = 160 + 20 * lateral.
    std::vector<std::pair<std::string, int>> visited;
    for (const GraphicsCall& call : recorder.calls()) {
        if (call.name == "rectangle" || call.name == "drawpoly") {
            // A rectangle's first argument is its left x, but drawpoly has the point count first,
            // so the comparison yields index 0 or 1. At lateral -10, x is -40 and (-40 - 160) / 20
            // = -10.
            visited.emplace_back(call.name, (call.args[call.name == "drawpoly"] - 160) / 20);
        }
    }
    std::vector<std::pair<std::string, int>> expected;
    std::vector<int> order;
    for (int lateral = -10; lateral <= -1; ++lateral) order.push_back(lateral);
    // The right side also runs inwards and ends on lateral 0, so the rider's own line is painted
    // over both sides.
    for (int lateral = 10; lateral >= 0; --lateral) order.push_back(lateral);
    for (const int lateral : order) {
        expected.emplace_back("rectangle", lateral);
        expected.emplace_back("drawpoly", lateral);
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(ViewDrawingTest, NearerFacesCoverFartherOnes) {
    EdgeGrid edges{};
    AcrossNorth(edges, 0, 3) = trailOfPlayer1;  // window x 160..193, y 23..43
    AcrossNorth(edges, 1, 3) = trailOfPlayer1;  // x 193..226
    AcrossNorth(edges, 0, 2) = trailOfPlayer2;  // x 160..210, y 18..48
    DrawRiderView(edges, 1, north, 30, 30);
    struct Probe {
        int x;
        int y;
        int colour;
    };
    // Yellow (14) must win wherever the depth 2 panel reaches, up to and including column 210;
    // column 211 still shows the blue (9) behind. Probe (205, 20) lies above the farther panels'
    // top row 23, so only the nearer one can colour it.
    for (const Probe p : {Probe{165, 25, 14}, Probe{193, 33, 14}, Probe{210, 43, 14},
                          Probe{211, 33, 9}, Probe{226, 23, 9}, Probe{205, 20, 14}}) {
        EXPECT_EQ(PixelAt(160 + p.x, 1 + p.y), p.colour) << "window (" << p.x << ", " << p.y << ")";
    }
}

// The view starts at depth 1, so marks beside or behind the rider must cause no call. Comparing
// the whole list also rules out stray colour or fill changes.
TEST_F(ViewDrawingTest, EmptyFieldOnlySetsAndResetsTheViewport) {
    EdgeGrid edges{};
    edges[30][29].south = bikeOfPlayer1;  // the rider's own mark, never in view
    edges[30][30].south = trailOfPlayer1;  // the trail behind
    edges[29][30].east = trailOfPlayer2;   // beside the rider
    platform::GraphicsRecorder recorder;
    DrawRiderView(edges, 1, north, 30, 30);
    EXPECT_EQ(recorder.calls(), (std::vector<GraphicsCall>{Call("setviewport", {160, 1, 480, 67, 1}),
                                                           Call("setviewport", {0, 0, 639, 199, 0})}));
}

// At depth 1 a panel reaches 30 rows either side of horizon 33, hence 3..63, and is 100 pixels
// wide, so laterals -2 to 1 span all 321 columns.
TEST_F(ViewDrawingTest, RiderFacingTheWallSeesGreyOnWindowRows3To63) {
    PointGrid points;
    EdgeGrid edges;
    ResetArena(points, edges);
    struct Window {
        std::uint8_t row;
        int top;
    };
    for (const Window window : {Window{1, 1}, Window{2, 132}}) {
        cleardevice();
        platform::GraphicsRecorder recorder;
        DrawRiderView(edges, window.row, west, 11, 30);
        EXPECT_EQ(recorder.calls().front(),
                  Call("setviewport", {160, window.top, 480, window.top + 66, 1}));
        EXPECT_EQ(recorder.calls().back(), Call("setviewport", {0, 0, 639, 199, 0}));
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool wall = x >= 160 && x <= 480 && y >= window.top + 3 && y <= window.top + 63;
                ASSERT_EQ(PixelAt(x, y), wall ? 7 : 0)
                    << "(" << x << ", " << y << ") row " << int{window.row};
            }
        }
    }
}

// Codes 0..5 on every edge of the walled field, bikes included.
void FillDensely(EdgeGrid& edges) {
    for (int x = 11; x < 50; ++x) {
        for (int y = 11; y < 50; ++y) {
            edges[x][y] = {static_cast<EdgeCode>((7 * x + 3 * y) % 6),
                           static_cast<EdgeCode>((5 * x + 2 * y) % 6)};
        }
    }
}

// Wheels push the lower bound from 63 to 66: at depth 1 a side bike's wheel is centred on row 63
// with radius 24 and would reach row 87, but the viewport clips it at 66.
TEST_F(ViewDrawingTest, NothingReachesPastWindowRows3To66) {
    PointGrid points;
    EdgeGrid edges;
    ResetArena(points, edges);
    FillDensely(edges);
    for (const bool solid : {true, false}) {
        GameSettings.solidWalls = solid;
        for (const std::uint8_t row : {1, 2}) {
            for (Direction heading = north; heading <= west; ++heading) {
                cleardevice();
                // Ten steps from (20, 40) reach x = 10 and y = 50, so the west and south walls
                // come into view too.
                DrawRiderView(edges, row, heading, 20, 40);
                const int top = riderWindows[row].top;
                // A black screen would pass every check outside the window, so something must show
                // inside it.
                bool drewInWindow = false;
                for (int y = 0; y < 200; ++y) {
                    for (int x = 0; x < 640; ++x) {
                        const bool inReach = x >= 160 && x <= 480 && y >= top + 3 && y <= top + 66;
                        if (inReach) {
                            drewInWindow = drewInWindow || PixelAt(x, y) != 0;
                        } else {
                            ASSERT_EQ(PixelAt(x, y), 0) << "(" << x << ", " << y << ") row "
                                                        << int{row} << " heading " << int{heading};
                        }
                    }
                }
                EXPECT_TRUE(drewInWindow);
            }
        }
    }
}

}  // namespace
