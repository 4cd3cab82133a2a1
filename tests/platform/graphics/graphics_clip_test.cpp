// Viewports, clipping and pages: shapes drawn through a viewport land where
// the same shapes drawn on the whole screen would, cut exactly at the
// viewport, however far outside it their points lie.
#include <climits>
#include <functional>

#include "platform/machine/timing_model.h"
#include "tests/platform/graphics/graphics_fixture.h"
#include "tests/support/case_names.h"

namespace {

// Shapes are drawn through a small viewport and judged pixel by pixel. One suite draws each shape
// twice, uncut on page 1 and clipped on page 0, and compares the pages. Another sends points as
// far out as an int goes and checks that only the window changes, how many pixels show and what
// time the model charges. Single tests cover the viewport without clipping and the separate pages.
// The window's edges are inclusive, so it holds 321 columns by 67 rows, which the expected counts
// rely on.
constexpr int vx1 = 160, vy1 = 1, vx2 = 480, vy2 = 67;  // a play window

// Draws a shape at an offset from its coordinates.
using Shape = std::function<void(int dx, int dy)>;

struct Named {
    const char* name;
    Shape draw;
};
void PrintTo(const Named& c, std::ostream* out) { *out << c.name; }

// p comes by value, so shifting its x, y pairs leaves nothing behind for a second drawing at
// another offset. Half of p.size() is the number of points, which is what both calls take.
void Poly(bool filled, std::vector<int> p, int dx, int dy) {
    for (std::size_t i = 0; i < p.size(); i += 2) {
        p[i] += dx;
        p[i + 1] += dy;
    }
    (filled ? fillpoly : drawpoly)(static_cast<int>(p.size() / 2), p.data());
}

// Shapes around the window's edges, all within the page when unclipped.
const Named crossingShapes[] = {
    {"bar", [](int dx, int dy) { bar(dx - 20, dy + 30, dx + 40, dy + 90); }},
    {"hatched bar",
     [](int dx, int dy) {
         // The style is set inside the shape so that both drawings get it. The grid repeats every
         // 8 rows and the window starts at row 1, so a pattern tied to the viewport's origin would
         // show up as a mismatch.
         setfillstyle(hatchFill, 1);
         bar(dx + 300, dy - 10, dx + 340, dy + 20);
     }},
    {"rectangle", [](int dx, int dy) { rectangle(dx - 5, dy - 1, dx + 330, dy + 70); }},
    {"steep line", [](int dx, int dy) { Poly(false, {-30, -1, 10, 75}, dx, dy); }},
    {"shallow line", [](int dx, int dy) { Poly(false, {-40, 60, 350, 0}, dx, dy); }},
    {"filled quadrilateral",
     [](int dx, int dy) { Poly(true, {250, 3, 340, -18, 340, 84, 250, 63}, dx, dy); }},
    {"closed outline", [](int dx, int dy) { Poly(false, {-60, 3, 10, 18, 10, 48, -60, 63, -60, 3}, dx, dy); }},
    {"filled wheel", [](int dx, int dy) { fillellipse(dx + 60, dy + 63, 24, 24); }},
    {"arc", [](int dx, int dy) { ellipse(dx + 320, dy + 33, 45, 300, 30, 40); }},
    {"putpixel", [](int dx, int dy) { putpixel(dx - 1, dy + 5, 14); putpixel(dx + 3, dy + 5, 14); }},
    {"text",
     [](int dx, int dy) {
         settextstyle(triplexFont, horizontalDirection, 9);
         settextjustify(1, 1);
         outtextxy(dx + 300, dy + 50, "ZoltBikes");
     }},
};

class ClipTest : public GraphicsTest, public ::testing::WithParamInterface<Named> {
protected:
    // Low mode, as the comparison needs a second page and high mode has only one.
    void SetUp() override { Open(vgaLowMode); }
};

TEST_P(ClipTest, ClippedShapeIsTheUnclippedShapeCutAtTheViewport) {
    setcolor(10);
    setfillstyle(solidFill, 9);
    setactivepage(1);
    // Must come before setviewport: here the offset is passed in the coordinates, below it comes
    // from the viewport's origin, and both land on the same pixels.
    GetParam().draw(vx1, vy1);  // whole screen, no clipping
    setactivepage(0);
    setviewport(vx1, vy1, vx2, vy2, 1);
    GetParam().draw(0, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2;
            ASSERT_EQ(PixelAt(x, y, 0), inside ? PixelAt(x, y, 1) : 0) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClipTest, ::testing::ValuesIn(crossingShapes), testing_support::NameOfCase());

TEST_F(GraphicsTest, ViewportWithoutClippingOnlyMovesTheOrigin) {
    setviewport(100, 50, 200, 80, 0);
    setfillstyle(solidFill, 4);
    // Lands on (90, 40) to (91, 41), the four pixels counted at the end.
    bar(-10, -10, -9, -9);  // outside the viewport, inside the page
    setcolor(7);
    // The four edges, at x -900 and 2100 and y -950 and 2050, miss the 640x480 page, so they add
    // nothing to the count.
    rectangle(-1000, -1000, 2000, 2000);  // beyond the page: cut there
    EXPECT_EQ(PixelAt(90, 40), 4);
    EXPECT_EQ(PixelAt(91, 41), 4);
    EXPECT_EQ(CountNonBlack(), 4);
}

// Faces far to the side reach x -864..1284 around the window; other points
// lie as far out as an int goes. Only the window may change.
struct FarCase {
    const char* name;
    std::function<void()> draw;
    int visiblePixels;  // inside the window, -1: not checked
};
void PrintTo(const FarCase& c, std::ostream* out) { *out << c.name; }

const int farQuad[] = {-864, 3, 1284, 3, 1284, 63, -864, 63};
// Adding the window's origin to INT_MAX does not fit an int, so the drawing code has to reckon
// wider or cut first.
const int extremeQuad[] = {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX};
const int extremeLine[] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
const int farSliver[] = {-864, 30, 1284, 36, -864, 36};

// Counts are columns times rows: the wide face spans rows 3 to 63, so 321 x 61. Its outline shows
// only the two level edges, as the upright sides lie at x -864 and 1284. The huge flat ring is so
// wide that inside the window it is two level rows, y 23 and 43.
const FarCase farCases[] = {
    {"wide face", [] { fillpoly(4, farQuad); }, 321 * 61},
    {"face outline", [] { drawpoly(4, farQuad); }, 2 * 321 + 2 * 0},
    {"bar over everything", [] { bar(-100000, -100000, 100000, 100000); }, 321 * 67},
    {"int-wide polygon", [] { fillpoly(4, extremeQuad); }, 321 * 67},
    {"int-wide bar", [] { bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, 321 * 67},
    {"int-long diagonal", [] { drawpoly(2, extremeLine); }, -1},
    {"thin far sliver", [] { fillpoly(3, farSliver); }, -1},
    {"huge circle", [] { fillellipse(160, 33, INT_MAX, INT_MAX); }, 321 * 67},
    {"huge ring through the window", [] { ellipse(160, 1000033, 0, 360, 1000000, 1000000); }, -1},
    {"huge flat ring", [] { ellipse(160, 33, 0, 360, INT_MAX, 10); }, 2 * 321},
    {"far text", [] { outtextxy(INT_MAX - 5, INT_MIN + 5, "ZoltBikes"); }, 0},
};

class FarTest : public GraphicsTest, public ::testing::WithParamInterface<FarCase> {
protected:
    void SetUp() override { Open(vgaLowMode); }
};

TEST_P(FarTest, TouchesOnlyTheWindowAndCostsItsVisiblePart) {
    setviewport(vx1, vy1, vx2, vy2, 1);
    setcolor(9);
    setfillstyle(solidFill, 9);
    const platform::Nanoseconds before = platform::now();
    GetParam().draw();
    const platform::Nanoseconds cost = platform::now() - before;
    int inside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool in = x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2;
            if (!in) {
                ASSERT_EQ(PixelAt(x, y), 0) << x << "," << y;
            }
            inside += in && PixelAt(x, y) != 0;
        }
    }
    if (GetParam().visiblePixels >= 0) {
        EXPECT_EQ(inside, GetParam().visiblePixels);
    }
    // Pixels may be written twice (fill, then outline), never more.
    const auto& c = platform::timing::drawingCosts;
    // That is 2 x 321 x 67 = 43014 pixels; the bar of 200001 x 200001 would come to some 40
    // billion if the parts cut off were charged.
    const platform::Nanoseconds most = c.callNs + c.shapeSetupNs + 2 * 321 * 67 * c.linePixelNs;
    EXPECT_LE(cost, most);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FarTest, ::testing::ValuesIn(farCases), testing_support::NameOfCase());

TEST_F(GraphicsTest, PagesKeepTheirOwnPictures) {
    Open(vgaLowMode);
    setfillstyle(solidFill, 4);
    bar(0, 0, 9, 9);
    setactivepage(1);
    setfillstyle(solidFill, 2);
    bar(5, 5, 14, 14);
    EXPECT_EQ(PixelAt(0, 0, 0), 4);
    EXPECT_EQ(PixelAt(9, 9, 0), 4);
    EXPECT_EQ(PixelAt(12, 12, 0), 0);
    EXPECT_EQ(PixelAt(0, 0, 1), 0);
    EXPECT_EQ(PixelAt(9, 9, 1), 2);
    // Compares buffer addresses, not contents: drawing on page 1 has not changed which page is
    // shown.
    EXPECT_EQ(platform::visiblePicture().pixels, platform::pagePicture(0).pixels);
    setvisualpage(1);
    EXPECT_EQ(platform::visiblePicture().pixels, platform::pagePicture(1).pixels);
    cleardevice();  // the active page only
    EXPECT_EQ(CountNonBlack(1), 0);
    // The 10 x 10 bar on page 0 is untouched, although page 1 was cleared.
    EXPECT_EQ(CountNonBlack(0), 100);
}

TEST_F(GraphicsTest, TheMenuModeHasOnePage) {
    EXPECT_EQ(platform::pagePicture(0).height, 480);
    EXPECT_EQ(platform::pagePicture(1).pixels, nullptr);
    setactivepage(1);  // no such page: drawing stays on page 0
    setfillstyle(solidFill, 4);
    bar(0, 0, 0, 0);
    EXPECT_EQ(PixelAt(0, 0), 4);
}

}  // namespace
