// The title screen: the title grows in a hatched box to a falling tone, then
// the maker's line, the menu and both players' games-won counters appear.
#include "screens/title_screen.h"

#include "platform/graphics/graphics.h"
#include "platform/machine/services.h"
#include "screens/decimal_text.h"

namespace {

constexpr int titleX = 320;
constexpr int titleY = 75;
constexpr int largestTitleSize = 9;
constexpr int toneStepHz = 32;
constexpr std::uint16_t flashMs = 40;
constexpr std::uint16_t settleMs = 200;
constexpr int textSize = 3;

void DrawTitleBox(int fillLeft, int fillTop, int fillRight, int fillBottom) {
    setfillstyle(hatchFill, blue);
    setcolor(lightGrey);
    bar(fillLeft, fillTop, fillRight, fillBottom);
    rectangle(100, 20, 539, 160);
}

void DrawTitle(int colour) {
    setcolor(colour);
    outtextxy(titleX, titleY, "ZoltBikes");
}

// Each size flashes light green while its tone sounds, then stays in green.
void GrowTitle() {
    for (int size = 1; size <= largestTitleSize; ++size) {
        settextstyle(triplexFont, horizontalDirection, size);
        DrawTitle(lightGreen);
        speakerTone(static_cast<std::uint16_t>((largestTitleSize - size) * toneStepHz));
        waitMilliseconds(flashMs);
        DrawTitle(green);
    }
    speakerOff();
}

void DrawMenuLines() {
    setcolor(lightGrey);
    outtextxy(320, 240, "O : Options");
    outtextxy(320, 280, "I : Instructions");
    outtextxy(320, 320, "Q : Quit");
    outtextxy(320, 380, "Press ENTER to begin");
}

void DrawGamesWon(int x, int colour, const char* player, std::uint16_t gamesWon) {
    setcolor(colour);
    outtextxy(x, 220, player);
    outtextxy(x, 250, "games");
    outtextxy(x, 280, DecimalOf(gamesWon).digits);
}

}  // namespace

void DrawTitleScreen(std::uint16_t gamesWon1, std::uint16_t gamesWon2) {
    DrawTitleBox(100, 20, 539, 160);
    setcolor(lightGreen);
    settextjustify(centreText, centreText);
    GrowTitle();
    // The hatch is laid again inside the frame, so only the last title stays.
    DrawTitleBox(101, 21, 538, 160);
    DrawTitle(lightGreen);
    waitMilliseconds(settleMs);
    settextstyle(triplexFont, horizontalDirection, textSize);
    setcolor(yellow);
    outtextxy(320, 190, "by Ostrelm");
    DrawMenuLines();
    DrawGamesWon(90, lightBlue, "Player 1", gamesWon1);
    DrawGamesWon(550, yellow, "Player 2", gamesWon2);
}
