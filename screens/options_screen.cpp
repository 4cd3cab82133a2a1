// The options screen: speed, radar map, flicker control, solid walls and
// clearing the scores, redrawn in full after every key until a leave key.
#include "screens/options_screen.h"

#include "platform/graphics/graphics.h"
#include "platform/machine/key_codes.h"
#include "platform/machine/services.h"
#include "screens/decimal_text.h"
#include "shared/letter_case.h"
#include "shared/settings.h"

namespace {

constexpr std::int16_t fastestStep = 0;
constexpr std::int16_t slowestStep = 9;
constexpr int textSize = 3;

const char* OnOff(bool value) { return value ? "on" : "off"; }

void DrawPlayerColumn(int x, int colour, const char* player, std::uint16_t gamesWon) {
    setcolor(colour);
    outtextxy(x, 350, player);
    outtextxy(x, 400, DecimalOf(gamesWon).digits);
}

void DrawOptionsPage(std::uint16_t gamesWon1, std::uint16_t gamesWon2) {
    cleardevice();
    settextjustify(centreText, topText);
    settextstyle(triplexFont, horizontalDirection, textSize);
    setcolor(white);
    outtextxy(320, 10, "Zolt Bikes Options");
    setcolor(lightGreen);
    outtextxy(320, 50, "Speed +-");
    outtextxy(320, 100, "Radar map");
    outtextxy(320, 160, "Flicker control");
    outtextxy(320, 220, "Solid walls");
    outtextxy(320, 300, "Clear scores");
    setcolor(white);
    outtextxy(320, 75, DecimalOf(static_cast<std::uint16_t>(10 - GameSettings.speedStep)).digits);
    outtextxy(320, 130, OnOff(GameSettings.radarMap));
    outtextxy(320, 190, OnOff(GameSettings.flickerControl));
    outtextxy(320, 250, OnOff(GameSettings.solidWalls));
    DrawPlayerColumn(160, lightBlue, "player 1", gamesWon1);
    DrawPlayerColumn(480, yellow, "player 2", gamesWon2);
}

void ApplyOptionsKey(std::uint8_t key, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    switch (key) {
    case '+':
    case '=':
        --GameSettings.speedStep;
        break;
    case '-':
        ++GameSettings.speedStep;
        break;
    case 'C':
        gamesWon1 = 0;
        gamesWon2 = 0;
        break;
    case 'F':
        GameSettings.flickerControl = !GameSettings.flickerControl;
        break;
    case 'R':
        GameSettings.radarMap = !GameSettings.radarMap;
        break;
    case 'S':
        GameSettings.solidWalls = !GameSettings.solidWalls;
        break;
    default:
        break;
    }
    if (GameSettings.speedStep < fastestStep) GameSettings.speedStep = fastestStep;
    if (GameSettings.speedStep > slowestStep) GameSettings.speedStep = slowestStep;
}

bool IsLeaveKey(std::uint8_t key) {
    return key == escapeKey || key == enterKey || key == spaceKey || key == 'Q';
}

}  // namespace

void RunOptionsScreen(std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    // No flush before reading: keys typed ahead are taken one by one, each
    // with its own redraw. An extended key is two reads: its 0 changes
    // nothing, its scan code then counts as the character of that code.
    for (;;) {
        DrawOptionsPage(gamesWon1, gamesWon2);
        const std::uint8_t key = UpperCase(readKeyCode());
        ApplyOptionsKey(key, gamesWon1, gamesWon2);
        if (IsLeaveKey(key)) return;
    }
}
