// The drawing-time model on the virtual clock: what each call charges, and
// the calibration of the whole to a period 16-colour VGA PC.
#include <cmath>
#include <functional>

#include "platform/machine/services.h"
#include "platform/machine/timing_model.h"
#include "tests/platform/graphics/graphics_fixture.h"

namespace {

const platform::timing::DrawingCosts& costs = platform::timing::drawingCosts;

platform::Nanoseconds Elapsed(const std::function<void()>& work) {
    const platform::Nanoseconds start = platform::now();
    work();
    return platform::now() - start;
}

class TimingTest : public GraphicsTest {
protected:
    void SetUp() override { Open(vgaLowMode); }
};

TEST_F(TimingTest, CallsChargeTheirCostPlusTheirVisiblePixels) {
    EXPECT_EQ(Elapsed([] { setcolor(3); }), costs.callNs);
    EXPECT_EQ(Elapsed([] { putpixel(5, 5, 1); }), costs.callNs + costs.putpixelNs);
    EXPECT_EQ(Elapsed([] { putpixel(-5, 5, 1); }), costs.callNs + costs.putpixelNs);
    EXPECT_EQ(Elapsed([] { bar(0, 0, 9, 9); }), costs.callNs + 100 * costs.fillPixelNs);
    EXPECT_EQ(Elapsed([] { bar(-1000, 195, 1000, 1000); }), costs.callNs + 640 * 5 * costs.fillPixelNs);
    EXPECT_EQ(Elapsed([] { rectangle(0, 0, 9, 9); }), costs.callNs + 36 * costs.linePixelNs);
    EXPECT_EQ(Elapsed([] { cleardevice(); }), costs.callNs + 640 * 200 * costs.clearPixelNs);
    EXPECT_EQ(Elapsed([] { ellipse(100, 100, 0, 360, 2, 2); }),
              costs.callNs + costs.shapeSetupNs + 12 * costs.linePixelNs);
    EXPECT_EQ(Elapsed([] { initgraph(vgaDriver, vgaLowMode, "bgi"); }), costs.modeSwitchNs);
}

double Ms(platform::Nanoseconds ns) { return double(ns) / 1e6; }

// Clearing a play window, as the round loop does before each view.
void ClearWindow(int top) {
    setviewport(0, 0, 639, 199, 0);
    setfillstyle(solidFill, 0);
    bar(160, top, 480, top + 66);
}

int HalfHeight(int d) { return static_cast<int>(std::lround(60.0 / (2 * d))); }
int Scale(int d) { return static_cast<int>(std::lround(100.0 / d)); }

// A rider between two trails one step to either side, the arena wall ten
// steps ahead: both windows, faces far to near as the view pass draws them.
void CorridorFrame() {
    for (int top : {1, 132}) {
        ClearWindow(top);
        setviewport(160, top, 480, top + 66, 1);
        for (int d = 10; d >= 1; --d) {
            for (int lateral : {-1, 2}) {
                const int xn = 160 + lateral * Scale(d), xf = 160 + lateral * Scale(d + 1);
                const int face[] = {xn, 33 - HalfHeight(d), xf, 33 - HalfHeight(d + 1),
                                    xf, 33 + HalfHeight(d + 1), xn, 33 + HalfHeight(d)};
                setcolor(9);
                setfillstyle(solidFill, 9);
                fillpoly(4, face);
                setfillstyle(solidFill, 0);
            }
            if (d != 10) continue;
            for (int l = -10; l <= 10; ++l) {
                setcolor(7);
                setfillstyle(solidFill, 7);
                bar(160 + l * Scale(d), 33 - HalfHeight(d), 160 + (l + 1) * Scale(d), 33 + HalfHeight(d));
                setfillstyle(solidFill, 0);
            }
        }
    }
}

TEST_F(TimingTest, ModelMatchesAPeriodVgaPc) {
    EXPECT_NEAR(Ms(Elapsed([] { ClearWindow(1); })), 1.0, 0.2);
    EXPECT_NEAR(Ms(Elapsed(CorridorFrame)), 10, 5);
    EXPECT_NEAR(Ms(Elapsed([] { putpixel(1, 1, 1); })), 0.03, 0.02);
}

// The round end's explosion: its length comes only from the time its steps
// take (four random numbers, one tone and one pixel each).
TEST_F(TimingTest, ExplosionLastsAboutASecondAndAHalf) {
    const auto explosion = [](int steps) {
        return Elapsed([steps] {
            for (int i = 0; i < steps; ++i) {
                const int a = randomBelow(320), b = randomBelow(67), k = randomBelow(4);
                speakerTone(static_cast<std::uint16_t>(randomBelow(600) + 200));
                putpixel(160 + a, 1 + b, k == 0 ? 15 : 7);
            }
        });
    };
    EXPECT_NEAR(Ms(explosion(30000)), 1500, 200);
    EXPECT_NEAR(Ms(explosion(10000)), 500, 70);
}

}  // namespace
