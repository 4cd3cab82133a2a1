// The projection table and the exact graphics calls of each kind of face.
#include <gtest/gtest.h>

#include <vector>

#include "play_mode_fixture.h"
#include "match/arena.h"
#include "tests/support/recorded_calls.h"
#include "view/faces.h"

namespace {

using platform::GraphicsCall;
using testing_support::Call;

// The columns are 30, 100 and 24 divided by the depth. At depth 4 the half height is 7.5 and
// becomes 8, and at depth 8 the lateral scale is 12.5 and becomes 13. The wheel radius is cut
// instead: 24 / 5 = 4.8 gives 4.
TEST(ScaleAtDepth, HalvesRoundAwayFromZeroAndWheelsDropTheRemainder) {
    const DepthScale expected[] = {{30, 100, 24}, {15, 50, 12}, {10, 33, 8}, {8, 25, 6},
                                   {6, 20, 4},    {5, 17, 4},   {4, 14, 3},  {4, 13, 3},
                                   {3, 11, 2},    {3, 10, 2}};
    for (int depth = 1; depth <= 10; ++depth) {
        const DepthScale scale = ScaleAtDepth(depth);
        const DepthScale& want = expected[depth - 1];
        EXPECT_EQ(scale.halfHeight, want.halfHeight) << "depth " << depth;
        EXPECT_EQ(scale.lateralScale, want.lateralScale) << "depth " << depth;
        EXPECT_EQ(scale.wheelRadius, want.wheelRadius) << "depth " << depth;
    }
    // Depth 11 lies beyond the table but is needed for the far edge of an along face at depth 10:
    // 30 / 11 rounds to 3 and 100 / 11 to 9.
    EXPECT_EQ(ScaleAtDepth(11).halfHeight, 3);
    EXPECT_EQ(ScaleAtDepth(11).lateralScale, 9);
}

TEST(OwnerColour, TrailsAndBikesInTheirPlayersColourTheWallGrey) {
    // Indexed by code, so entry 0 only fills the place of the unused code 0. Codes 1 and 4 share
    // one player's colour, and 2 and 5 the other's.
    const int expected[] = {0, 9, 14, 7, 9, 14};
    for (std::int16_t code = 1; code <= 5; ++code) {
        EXPECT_EQ(OwnerColour(code), expected[code]) << "code " << code;
    }
}

enum class Kind { across, along };

struct FaceCase {
    const char* what;
    bool solid;
    Kind kind;
    std::int16_t lateral;
    std::int16_t depth;
    std::int16_t code;
    std::vector<GraphicsCall> calls;
};

// Each solid face ends by setting the fill back to black, so this closes the expected list of
// every solid case and appears in no outline case.
const GraphicsCall blackFill = Call("setfillstyle", {solidFill, 0});

TEST_F(ViewDrawingTest, EachFaceMakesExactlyItsCalls) {
    // The coordinates follow from a centre at (160, 33) and the depth scales. The along trail at
    // lateral 1, depth 1 has its near edge at x = 160 + 100 and y = 33 - 30 to 33 + 30, and its
    // far edge at x = 160 + 50 and y = 18 to 48. For a bike at depth 3 the half width 16.5 rounds
    // away from zero to 17, which puts the peak at 177 on the right and 143 on the left. A trail
    // at lateral 0 collapses to a line, while a bike there is drawn end-on. Polygon calls start
    // with their point count, and outlines repeat the first point to close.
    const FaceCase cases[] = {
        {"across wall ahead", true, Kind::across, 0, 1, 3,
         {Call("setcolor", {7}), Call("setfillstyle", {solidFill, 7}),
          Call("bar", {160, 3, 260, 63}), blackFill}},
        {"across wall ahead, outline", false, Kind::across, 0, 1, 3,
         {Call("setcolor", {7}), Call("rectangle", {160, 3, 260, 63})}},
        {"across trail one left", true, Kind::across, -1, 1, 1,
         {Call("setcolor", {9}), Call("setfillstyle", {solidFill, 9}),
          Call("bar", {60, 3, 160, 63}), blackFill}},
        {"along trail at lateral 1", true, Kind::along, 1, 1, 2,
         {Call("setcolor", {14}), Call("setfillstyle", {solidFill, 14}),
          Call("fillpoly", {4, 260, 3, 210, 18, 210, 48, 260, 63}), blackFill}},
        {"along trail at lateral 1, outline closed", false, Kind::along, 1, 1, 2,
         {Call("setcolor", {14}), Call("drawpoly", {5, 260, 3, 210, 18, 210, 48, 260, 63, 260, 3})}},
        {"along wall at lateral -1 depth 10 reaches depth 11", true, Kind::along, -1, 10, 3,
         {Call("setcolor", {7}), Call("setfillstyle", {solidFill, 7}),
          Call("fillpoly", {4, 150, 30, 151, 30, 151, 36, 150, 36}), blackFill}},
        {"along trail on the line of sight collapses", true, Kind::along, 0, 1, 1,
         {Call("setcolor", {9}), Call("setfillstyle", {solidFill, 9}),
          Call("fillpoly", {4, 160, 3, 160, 18, 160, 48, 160, 63}), blackFill}},
        {"across bike at lateral 0", true, Kind::across, 0, 3, 5,
         {Call("setcolor", {0}), Call("setfillstyle", {solidFill, 14}),
          Call("fillellipse", {160, 43, 8, 8}), Call("fillellipse", {193, 43, 8, 8}),
          Call("fillpoly", {4, 177, 23, 160, 43, 193, 43, 177, 23}), blackFill}},
        {"across bike at lateral -1 mirrors it, outline", false, Kind::across, -1, 3, 5,
         {Call("setcolor", {14}), Call("ellipse", {127, 43, 0, 360, 8, 8}),
          Call("ellipse", {160, 43, 0, 360, 8, 8}),
          Call("drawpoly", {4, 143, 23, 127, 43, 160, 43, 143, 23})}},
        {"along bike at lateral 2", true, Kind::along, 2, 1, 4,
         {Call("setcolor", {0}), Call("setfillstyle", {solidFill, 9}),
          Call("fillellipse", {360, 63, 24, 24}), Call("fillellipse", {260, 48, 24, 24}),
          Call("fillpoly", {4, 310, 10, 360, 63, 260, 48, 310, 10}), blackFill}},
        {"along bike at lateral 2, outline", false, Kind::along, 2, 1, 4,
         {Call("setcolor", {9}), Call("ellipse", {360, 63, 0, 360, 24, 24}),
          Call("ellipse", {260, 48, 0, 360, 24, 24}),
          Call("drawpoly", {4, 310, 10, 360, 63, 260, 48, 310, 10})}},
        {"end-on bike at depth 1", true, Kind::along, 0, 1, 5,
         {Call("setcolor", {0}), Call("setfillstyle", {solidFill, 14}),
          Call("bar", {145, 50, 175, 63}),
          Call("fillpoly", {4, 160, 3, 180, 48, 140, 48, 160, 3}), blackFill}},
        {"end-on bike at depth 10, outline", false, Kind::along, 0, 10, 4,
         {Call("setcolor", {9}), Call("rectangle", {159, 36, 161, 36}),
          Call("drawpoly", {4, 160, 30, 162, 34, 158, 34, 160, 30})}},
    };
    for (const FaceCase& c : cases) {
        GameSettings.solidWalls = c.solid;
        // A new recorder for each case keeps the calls of earlier faces out of the comparison.
        platform::GraphicsRecorder recorder;
        if (c.kind == Kind::across) {
            DrawAcrossFace(c.lateral, c.depth, c.code);
        } else {
            DrawAlongFace(c.lateral, c.depth, c.code);
        }
        EXPECT_EQ(recorder.calls(), c.calls) << c.what;
    }
}

// At lateral 0 the near and far edges both fall on x = 160, so the filled and the outlined polygon
// must leave the same single line.
TEST_F(ViewDrawingTest, AlongFaceOnTheLineOfSightShowsAsOneVerticalLine) {
    for (const bool solid : {true, false}) {
        // The screen is wiped for each pass, or the outline pass could succeed on pixels left by
        // the solid one.
        cleardevice();
        GameSettings.solidWalls = solid;
        // The viewport's origin moves the face to x = 160 + 160 = 320 and y = 3 + 1 to 63 + 1, the
        // line expected below.
        setviewport(160, 1, 480, 67, 1);
        DrawAlongFace(0, 1, trailOfPlayer1);
        setviewport(0, 0, 639, 199, 0);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool onLine = x == 320 && y >= 4 && y <= 64;
                // ASSERT rather than EXPECT stops at the first wrong pixel; a bad picture could
                // otherwise report up to 128000 failures.
                ASSERT_EQ(PixelAt(x, y), onLine ? 9 : 0)
                    << "(" << x << ", " << y << ") solid " << solid;
            }
        }
    }
}

}  // namespace
