// The play screen around the two views: frame, labels, bikes left, radar.
#include "screens/play_frame.h"

#include "platform/graphics/graphics.h"
#include "shared/play_screen_layout.h"
#include "shared/settings.h"

namespace {

// One pixel outside the window all round.
void FrameWindow(const ScreenBox& window) {
    rectangle(window.left - 1, window.top - 1, window.right + 1, window.bottom + 1);
}

void DrawFrameOnActivePage() {
    settextstyle(triplexFont, horizontalDirection, 2);
    setusercharsize(1, 1, 1, 2);
    settextjustify(centreText, topText);
    setcolor(lightGreen);
    outtextxy(160, 90, "ZoltBikes");
    outtextxy(480, 90, "Ostrelm");
    setcolor(lightBlue);
    // The labels beside the windows are smaller than the band's.
    setusercharsize(4, 5, 4, 10);
    outtextxy(80, 5, "Player 1");
    outtextxy(560, 5, "Bikes");
    setcolor(yellow);
    outtextxy(80, 138, "Player 2");
    outtextxy(560, 138, "Bikes");
    // The radar trace of the last round goes; nothing else is cleared here.
    setfillstyle(solidFill, black);
    bar(radarBox.left + 1, radarBox.top + 1, radarBox.right - 1, radarBox.bottom - 1);
    setcolor(lightGrey);
    if (GameSettings.radarMap) {
        rectangle(radarBox.left, radarBox.top, radarBox.right, radarBox.bottom);
    }
    FrameWindow(riderWindows[1]);
    FrameWindow(riderWindows[2]);
}

// Bikes 1..count from x 530 rightwards, in the fill and colour already set.
void DrawBikeRow(std::uint8_t count, int centreY) {
    for (int bike = 1; bike <= count; ++bike) {
        fillellipse(500 + 30 * bike, centreY, 7, 4);
    }
}

void PlotBothRiders(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
    PlotRadarPoint(x1, y1, lightBlue);
    PlotRadarPoint(x2, y2, yellow);
}

}  // namespace

void DrawPlayFrame() {
    for (int page = 0; page <= 1; ++page) {
        setactivepage(page);
        DrawFrameOnActivePage();
    }
}

void DrawLivesIndicator(std::uint8_t lives1, std::uint8_t lives2) {
    setfillstyle(solidFill, black);
    bar(500, 25, 639, 40);
    setfillstyle(solidFill, lightBlue);
    setcolor(blue);
    DrawBikeRow(lives1, 33);
    setfillstyle(solidFill, black);
    bar(500, 155, 639, 180);
    setcolor(lightGrey);
    setfillstyle(solidFill, yellow);
    DrawBikeRow(lives2, 166);
}

void PlotRadarPoint(std::uint8_t x, std::uint8_t y, int colour) {
    putpixel(RadarX(x), RadarY(y), colour);
    putpixel(RadarX(x) + 1, RadarY(y), colour);
}

void PlotRadarRiders(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                     std::int16_t pageOnShow) {
    if (!GameSettings.radarMap) {
        return;
    }
    PlotBothRiders(x1, y1, x2, y2);
    if (GameSettings.flickerControl) {
        // The shown page gets the dots at once, so both pages keep the whole trace.
        setactivepage(pageOnShow);
        PlotBothRiders(x1, y1, x2, y2);
        setactivepage(1 - pageOnShow);
    }
}
