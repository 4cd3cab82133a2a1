// Pixel-exact pictures of every primitive, in a corner of the 640x480 mode.
#include <functional>

#include "platform/machine/timing_model.h"
#include "tests/platform/graphics/graphics_fixture.h"
#include "tests/support/case_names.h"

namespace {

// Primitives are drawn near the page's corner and compared, character by character, with pictures
// written as text. One table of cases serves two tests: the first draws each case on a new page,
// the second draws them all in both orders to show that rows kept from earlier drawings change
// nothing. Two more tests compare drawings with each other: lines in both directions, and
// four-cornered faces filled in two ways. The rows of expected must be equally long, since the
// first one gives the width compared.
struct ShapeCase {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> expected;  // region from (0, 0)
};
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

void Solid(int colour) { setfillstyle(solidFill, colour); }

// The arrays hold x, y pairs, but the calls pass the number of points, so 3 for these six ints.
const int openL[] = {1, 1, 5, 1, 5, 4};
const int closedTriangle[] = {1, 1, 5, 1, 5, 4, 1, 1};
const int square[] = {1, 1, 6, 1, 6, 4, 1, 4};
// Each end of a vertical line is given twice: a face with no width, whose outline must still show.
const int flatQuad[] = {3, 1, 3, 1, 3, 4, 3, 4};
const int onePoint[] = {4, 2, 4, 2, 4, 2};
const int slantTriangle[] = {1, 1, 6, 1, 1, 5};
// A U shape: rows 2 and 3 cross the polygon in two separate spans, columns 1 to 3 and 5 to 7, and
// the gap between them must stay black.
const int notch[] = {1, 1, 3, 1, 3, 4, 5, 4, 5, 1, 7, 1, 7, 6, 1, 6};

// In each picture the row is y and the character x, both from 0. Where a shape has outline and
// fill, their colours differ, so the picture shows which of the two wrote a pixel: in the square,
// f rings the 9 of the fill. A black margin catches pixels one step too far.
const ShapeCase shapeCases[] = {
    {"bar fills its edges, no outline",
     [] { setcolor(15); Solid(4); bar(2, 1, 5, 3); },
     {"........", "..4444..", "..4444..", "..4444..", "........"}},
    {"bar corners in either order",
     [] { Solid(4); bar(5, 3, 2, 1); },
     {"........", "..4444..", "..4444..", "..4444..", "........"}},
    {"rectangle is a one-pixel outline",
     [] { setcolor(7); rectangle(2, 1, 5, 3); },
     {"........", "..7777..", "..7..7..", "..7777..", "........"}},
    {"rectangle one pixel wide is a line",
     [] { setcolor(7); rectangle(3, 1, 3, 3); },
     {"........", "...7....", "...7....", "...7....", "........"}},
    {"drawpoly stays open",
     [] { setcolor(15); drawpoly(3, openL); },
     {"........", ".fffff..", ".....f..", ".....f..", ".....f..", "........"}},
    {"drawpoly closes when the last point repeats the first",
     [] { setcolor(15); drawpoly(4, closedTriangle); },
     {"........", ".fffff..", "..f..f..", "...fff..", ".....f..", "........"}},
    {"fillpoly fills, then outlines with the closing edge",
     [] { setcolor(15); Solid(9); fillpoly(4, square); },
     {"........", ".ffffff.", ".f9999f.", ".f9999f.", ".ffffff.", "........"}},
    {"fillpoly keeps its fill inside the slanted outline",
     [] { setcolor(15); Solid(9); fillpoly(3, slantTriangle); },
     {"........", ".ffffff.", ".f999f..", ".f9ff...", ".ff.....", ".f......"}},
    {"fillpoly fills a concave polygon",
     [] { setcolor(15); Solid(9); fillpoly(8, notch); },
     {".........", ".fff.fff.", ".f9f.f9f.", ".f9f.f9f.", ".f9fff9f.", ".f99999f.", ".fffffff.",
      "........."}},
    {"fillpoly without area shows its outline",
     [] { setcolor(14); Solid(9); fillpoly(4, flatQuad); },
     {"........", "...e....", "...e....", "...e....", "...e....", "........"}},
    {"fillpoly on one point is one pixel",
     [] { setcolor(14); Solid(9); fillpoly(3, onePoint); },
     {"........", "........", "....e...", "........"}},
    {"putpixel sets one pixel in its own colour",
     [] { setcolor(1); putpixel(3, 2, 13); },
     {".....", ".....", "...d.", "....."}},
    {"whole circle",
     [] { setcolor(12); ellipse(3, 3, 0, 360, 2, 2); },
     {".......", "..ccc..", ".c...c.", ".c...c.", ".c...c.", "..ccc..", "......."}},
    {"arc of the first quadrant",
     [] { setcolor(12); ellipse(3, 3, 0, 90, 2, 2); },
     {".......", "...cc..", ".....c.", ".....c.", ".......", ".......", "......."}},
    {"arc of the second quadrant",
     [] { setcolor(12); ellipse(3, 3, 90, 180, 2, 2); },
     {".......", "..cc...", ".c.....", ".c.....", ".......", ".......", "......."}},
    {"arc across 0 degrees",
     [] { setcolor(12); ellipse(3, 3, 270, 90, 2, 2); },
     {".......", "...cc..", ".....c.", ".....c.", ".....c.", "...cc..", "......."}},
    {"ellipse radii are pixels, not aspect-corrected",
     [] { setcolor(12); ellipse(4, 2, 0, 360, 4, 2); },
     {"..ccccc..", ".c.....c.", "c.......c", ".c.....c.", "..ccccc.."}},
    {"ellipse with no width is a vertical line",
     [] { setcolor(12); ellipse(3, 3, 0, 360, 0, 2); },
     {".......", "...c...", "...c...", "...c...", "...c...", "...c...", "......."}},
    {"ellipse with no height is a horizontal line",
     [] { setcolor(12); ellipse(3, 3, 0, 360, 2, 0); },
     {".......", ".......", ".......", ".ccccc.", ".......", ".......", "......."}},
    {"fillellipse fills and outlines",
     [] { setcolor(15); Solid(9); fillellipse(3, 3, 2, 2); },
     {".......", "..fff..", ".f999f.", ".f999f.", ".f999f.", "..fff..", "......."}},
    {"hatch is a grid of thin lines that also blacks out the rest",
     [] { Solid(4); bar(0, 0, 9, 9); setfillstyle(hatchFill, 1); bar(0, 0, 9, 9); },
     {"1111111111", "1.......1.", "1.......1.", "1.......1.", "1.......1.", "1.......1.",
      "1.......1.", "1.......1.", "1111111111", "1.......1."}},
};

class ShapeTest : public GraphicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, DrawsExactPixels) {
    const ShapeCase& c = GetParam();
    c.draw();
    const int width = static_cast<int>(c.expected[0].size());
    const int height = static_cast<int>(c.expected.size());
    EXPECT_EQ(Region(0, 0, width - 1, height - 1), c.expected);
    // Nothing strays outside the pictured region.
    const InkBox ink = Ink();
    if (ink.right >= 0) {
        // The region starts at (0, 0), so ink can stray only to the right or below; width and
        // height are counts, so the last allowed pixel is one less.
        EXPECT_LT(ink.right, width);
        EXPECT_LT(ink.bottom, height);
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, ShapeTest, ::testing::ValuesIn(shapeCases), testing_support::NameOfCase());

// Small ellipses keep their rows from one drawing to the next, beyond the
// machine's life: each picture stays exact whatever was drawn before it, in
// either order, and after enough other sizes to push the first ones out.
TEST_F(GraphicsTest, ShapesDrawTheSameWhateverCameBefore) {
    std::vector<const ShapeCase*> order;
    for (const ShapeCase& c : shapeCases) order.push_back(&c);
    for (int pass = 0; pass < 2; ++pass) {
        for (const ShapeCase* c : order) {
            SCOPED_TRACE(c->name);
            // A new machine and mode give a blank page and default state, so what is left to
            // differ is what the drawing code keeps beyond them.
            Open(vgaHighMode);
            c->draw();
            const int width = static_cast<int>(c->expected[0].size());
            const int height = static_cast<int>(c->expected.size());
            EXPECT_EQ(Region(0, 0, width - 1, height - 1), c->expected);
        }
        // Twelve sizes the table does not use, from radii 3 and 4 to 14 and 15, crowd the kept
        // rows before the second pass.
        for (int r = 3; r < 15; ++r) fillellipse(100, 100, r, r + 1);
        std::reverse(order.begin(), order.end());
    }
}

TEST_F(GraphicsTest, LinePixelsDoNotDependOnDirection) {
    // A gentle slope, a steep one, an exact diagonal, and one that moves a single row over 95
    // columns. In the last, rounding a half by the direction of drawing would shift the step.
    const int lines[][4] = {{3, 7, 90, 40}, {10, 90, 25, 2}, {0, 0, 63, 63}, {5, 50, 100, 51}};
    for (const auto& l : lines) {
        const int forward[] = {l[0], l[1], l[2], l[3]};
        const int backward[] = {l[2], l[3], l[0], l[1]};
        cleardevice();
        setcolor(15);
        drawpoly(2, forward);
        const std::vector<std::string> there = Region(0, 0, 110, 100);
        cleardevice();
        drawpoly(2, backward);
        EXPECT_EQ(Region(0, 0, 110, 100), there) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
    }
}

// Four corners with two vertical sides, filled in the outline's colour (the
// view's walls), take a path of their own. With the first corner repeated at
// the end the same polygon takes the general one: the two must agree, in
// pixels and in modelled time, but for the one pixel the repeated corner's
// extra line adds where it is visible.
TEST_F(GraphicsTest, WallFacesDrawAsAnyPolygonDoes) {
    struct Face {
        const char* name;
        // x, y pairs in order round the face, relative to the viewport when clipped is set.
        int corners[8];
        bool clipped;  // to the viewport (20, 10)-(120, 70)
    };
    // The rows vary what could part the two ways: which side comes first, the direction round the
    // face, sides that cross or share no row, faces one column wide, and cuts by the viewport.
    const Face faces[] = {
        {"sloping apart", {10, 20, 60, 30, 60, 50, 10, 70}, false},
        {"flat upper side, steep lower", {10, 20, 200, 25, 200, 40, 10, 110}, false},
        {"level upper side, rising lower", {10, 20, 60, 20, 60, 40, 10, 50}, false},
        {"vertical sides first", {60, 30, 60, 50, 10, 70, 10, 20}, false},
        {"drawn the other way round", {10, 70, 60, 50, 60, 30, 10, 20}, false},
        {"cut on every side", {-30, -10, 150, 20, 150, 80, -30, 120}, true},
        {"cut at the top inside a slope", {30, 2, 110, 30, 110, 40, 30, 60}, true},
        {"crossed", {10, 20, 60, 50, 60, 30, 10, 70}, false},
        {"sides without a row in common", {10, 20, 60, 80, 60, 90, 10, 30}, false},
        {"seen edge-on", {10, 20, 10, 30, 10, 60, 10, 70}, false},
        {"seen edge-on, cut", {30, 2, 30, 30, 30, 90, 30, 40}, true},
        {"on one column, zigzag", {10, 40, 10, 20, 10, 60, 10, 10}, false},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> pictures[2];
        platform::Nanoseconds elapsed[2];
        // Round 0 passes four corners, round 1 the same four plus the first again, with the state
        // set up alike before each.
        for (int general = 0; general < 2; ++general) {
            // Undoes the small viewport of an earlier clipped round, whose origin would shift the
            // next drawing.
            setviewport(0, 0, 639, 479, 1);
            cleardevice();
            if (f.clipped) setviewport(20, 10, 120, 70, 1);
            // Outline and fill colour have to be equal here, for the special way of four corners
            // applies only then.
            setcolor(9);
            setfillstyle(solidFill, 9);
            int corners[10];
            std::copy(f.corners, f.corners + 8, corners);
            // fillpoly closes the outline by itself, so with a fifth point equal to the first the
            // closing edge has no length and draws that corner once more.
            corners[8] = f.corners[0];
            corners[9] = f.corners[1];
            const platform::Nanoseconds start = platform::now();
            fillpoly(general ? 5 : 4, corners);
            elapsed[general] = platform::now() - start;
            // Unclipped corners reach x 200 and y 110 at most, so this region holds each face in
            // full.
            pictures[general] = Region(0, 0, 220, 130);
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        // Where the first corner lands on the page: (-30, -10) in the small viewport is (-10, 0),
        // outside, so no extra pixel is charged; (30, 2) is (50, 12), inside, so one is.
        const int x = f.corners[0] + (f.clipped ? 20 : 0), y = f.corners[1] + (f.clipped ? 10 : 0);
        const bool cornerShows = !f.clipped || (x >= 20 && x <= 120 && y >= 10 && y <= 70);
        EXPECT_EQ(elapsed[1] - elapsed[0], cornerShows ? platform::timing::drawingCosts.linePixelNs : 0);
    }
}

}  // namespace
