// What follows a crash (explosion, radar replay, rings, lost lives, prompt)
// and what follows the last round (the game-over screen and the winner's count).
#include "match/round_end.h"

#include "match/computer_rider.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/services.h"
#include "screens/play_frame.h"
#include "shared/play_screen_layout.h"
#include "shared/settings.h"

namespace {

// No pause between steps: the explosion lasts as long as its draws, tones and pixels take.
void Explode(bool inWindow1, bool inWindow2) {
    constexpr int colours[4] = {white, lightGrey, darkGrey, black};
    const std::uint16_t steps = GameSettings.solidWalls ? 30000 : 10000;
    for (std::uint16_t step = 0; step < steps; ++step) {
        const int column = randomBelow(320);
        const int row = randomBelow(67);
        const int colour = colours[randomBelow(4)];
        speakerTone(static_cast<std::uint16_t>(randomBelow(600) + 200));
        if (inWindow1) {
            putpixel(riderWindows[1].left + column, riderWindows[1].top + row, colour);
        }
        if (inWindow2) {
            putpixel(riderWindows[2].left + column, riderWindows[2].top + row, colour);
        }
    }
}

// Drawn over whatever the box holds, whether the radar map was on or not.
void ReplayRadar(const PointGrid& points) {
    setcolor(lightGrey);
    rectangle(radarBox.left, radarBox.top, radarBox.right, radarBox.bottom);
    for (std::uint8_t x = firstWallLine; x <= lastWallLine; ++x) {
        for (std::uint8_t y = firstWallLine; y <= lastWallLine; ++y) {
            if (points[x][y] == 1) {
                PlotRadarPoint(x, y, lightBlue);
            } else if (points[x][y] == 2) {
                PlotRadarPoint(x, y, yellow);
            }
        }
    }
}

void MarkCrash(Rider& rider, int colour) {
    if (rider.alive) {
        return;
    }
    --rider.lives;
    setcolor(colour);
    ellipse(RadarX(rider.x), RadarY(rider.y), 0, 360, 4, 2);
}

// Both prompts poll this way; the platform blocks on the second false answer.
std::uint8_t WaitForKeyCode() {
    while (!keyWaiting()) {
    }
    return readKeyCode();
}

// Nine titles on top of each other, from the flat user-scaled one up to size 8.
void GrowGameOverTitle() {
    for (int size = 0; size <= 8; ++size) {
        settextstyle(triplexFont, horizontalDirection, size);
        outtextxy(320, 50, "GAME OVER");
        waitMilliseconds(40);
    }
}

void ShowWinner(const MatchState& match, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    const char* line = "You both lose";
    if (match.riders[1].lives != 0) {
        setcolor(lightBlue);
        ++gamesWon1;
        line = "Player 1 won";
    } else if (match.riders[2].lives != 0) {
        setcolor(yellow);
        ++gamesWon2;
        line = "Player 2 won";
    } else {
        setcolor(lightGrey);
    }
    outtextxy(320, 130, line);
}

}  // namespace

void FinishRound(MatchState& match) {
    drawPage = static_cast<std::int16_t>(1 - drawPage);
    if (GameSettings.flickerControl) {
        // Already active and shown; everything below is seen as it is drawn.
        setactivepage(drawPage);
        setvisualpage(drawPage);
    }
    flushKeys();
    Explode(!match.riders[1].alive, !match.riders[2].alive);
    speakerOff();
    ReplayRadar(match.points);
    MarkCrash(match.riders[1], red);
    MarkCrash(match.riders[2], lightRed);
    waitMilliseconds(300);
    // In the text state the play frame left: triplex, 4/5 by 4/10, centred, top-aligned.
    setcolor(lightGreen);
    outtextxy(320, 33, "Press a key");
    outtextxy(320, 166, "Press a key");
    flushKeys();
    AnswerPromptForComputers(match);
    // A two-code key leaves its scan code for the next round's first tick.
    WaitForKeyCode();
}

void ShowGameOver(const MatchState& match, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    setactivepage(0);
    setvisualpage(0);
    cleardevice();
    setcolor(green);
    flushKeys();
    settextjustify(centreText, centreText);
    GrowGameOverTitle();
    cleardevice();
    setcolor(lightGreen);
    settextstyle(triplexFont, horizontalDirection, 9);
    outtextxy(320, 50, "GAME OVER");
    setusercharsize(1, 1, 1, 2);
    ShowWinner(match, gamesWon1, gamesWon2);
    setcolor(lightGrey);
    outtextxy(320, 170, "Press a key");
    flushKeys();
    AnswerPromptForComputers(match);
    if (WaitForKeyCode() == 0) {
        readKeyCode();
    }
}
