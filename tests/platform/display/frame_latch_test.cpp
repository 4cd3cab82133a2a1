// The retrace latch: a copy of the visible page, taken again only when it changed.
#include "platform/display/frame_latch.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

// The steps share one latch and depend on their order: a latch() that returns true also renews the
// copy the next call compares against, so a step moved or dropped changes what later ones expect.
TEST(FrameLatch, LatchesTheVisiblePageWhenItChanges) {
    NullHost host;
    startMachine(host);
    FrameLatch latch;
    EXPECT_FALSE(latch.latch()) << "the text screen at the start is the empty frame";
    EXPECT_EQ(retraceHz(), 70) << "the text screen retraces at the low mode's rate";

    initgraph(vgaDriver, vgaLowMode, "bgi");
    EXPECT_TRUE(latch.latch()) << "a mode opened";
    EXPECT_EQ(latch.frame().width, 640);
    EXPECT_EQ(latch.frame().height, 200);
    EXPECT_FALSE(latch.latch()) << "nothing drawn since";

    // Drawing now goes to page 1 while page 0 stays on screen, so the pixel may count as a change
    // only once setvisualpage(1) shows it.
    setactivepage(1);
    putpixel(5, 5, 14);
    EXPECT_FALSE(latch.latch()) << "drawn on the hidden page";
    setvisualpage(1);
    EXPECT_TRUE(latch.latch()) << "the drawn page shown";
    EXPECT_EQ(latch.frame().at(5, 5), 14);

    initgraph(vgaDriver, vgaHighMode, "bgi");
    EXPECT_TRUE(latch.latch());
    EXPECT_EQ(latch.frame().height, 480);
    EXPECT_EQ(retraceHz(), 60);
    closegraph();
    EXPECT_TRUE(latch.latch()) << "back to the text screen";
    EXPECT_TRUE(latch.frame().pixels.empty());
}

}  // namespace
}  // namespace platform
