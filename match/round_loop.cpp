// The match: the rounds, each a set-up, a countdown and the ticks that draw,
// steer, move and crash the two riders.
#include "match/round_loop.h"

#include "match/arena.h"
#include "match/computer_rider.h"
#include "match/round_end.h"
#include "match/round_loop_internal.h"
#include "match/steering.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/services.h"
#include "screens/play_frame.h"
#include "shared/graphics_modes.h"
#include "shared/play_screen_layout.h"
#include "shared/settings.h"
#include "view/view_pass.h"

std::int16_t drawPage = 0;

namespace {

std::int16_t OtherPage() { return static_cast<std::int16_t>(1 - drawPage); }

bool BothAlive(const MatchState& match) { return match.riders[1].alive && match.riders[2].alive; }

void ClearAndDrawWindow1(const MatchState& match) {
    const Rider& rider = match.riders[1];
    const ScreenBox& window = riderWindows[1];
    setfillstyle(solidFill, black);
    bar(window.left, window.top, window.right, window.bottom);
    DrawRiderView(match.edges, 1, rider.heading, rider.x, rider.y);
}

// Relies on the view before it leaving the fill solid black. The clear
// starts one row down: the window's top row keeps what the last view drew.
void ClearWindow2() {
    const ScreenBox& window = riderWindows[2];
    bar(window.left, window.top + 1, window.right, window.bottom);
}

// Player 2's window stays black until the first tick.
void DrawFirstPicture(const MatchState& match) {
    DrawLivesIndicator(match.riders[1].lives, match.riders[2].lives);
    ClearAndDrawWindow1(match);
    ClearWindow2();
}

void DrawViews(const MatchState& match) {
    const Rider& rider2 = match.riders[2];
    ClearAndDrawWindow1(match);
    ClearWindow2();
    DrawRiderView(match.edges, 2, rider2.heading, rider2.x, rider2.y);
}

// The bikes stand on their edges ahead only while the views are drawn, so
// that each view shows the other bike; emptyEdge takes them off again.
void SetBikeMarks(MatchState& match, EdgeCode bike1, EdgeCode bike2) {
    const Rider& rider1 = match.riders[1];
    const Rider& rider2 = match.riders[2];
    EdgeAhead(match.edges, rider1.x, rider1.y, rider1.heading) = bike1;
    EdgeAhead(match.edges, rider2.x, rider2.y, rider2.heading) = bike2;
}

void MoveRider(MatchState& match, std::uint8_t player) {
    Rider& rider = match.riders[player];
    EdgeAhead(match.edges, rider.x, rider.y, rider.heading) = player;
    switch (rider.heading) {
    case north:
        --rider.y;
        break;
    case east:
        ++rider.x;
        break;
    case south:
        ++rider.y;
        break;
    default:
        --rider.x;
        break;
    }
}

bool OnOrBeyondWall(const Rider& rider) {
    return rider.x <= firstWallLine || rider.x >= lastWallLine || rider.y <= firstWallLine ||
           rider.y >= lastWallLine;
}

// Only points count: both riders' points were marked before either moved,
// so a rider stepping onto the point the other is leaving crashes.
void TestForCrashes(MatchState& match) {
    Rider& rider1 = match.riders[1];
    Rider& rider2 = match.riders[2];
    if (match.points[rider1.x][rider1.y] != 0) {
        rider1.alive = false;
    }
    if (match.points[rider2.x][rider2.y] != 0) {
        rider2.alive = false;
    }
    if (rider1.x == rider2.x && rider1.y == rider2.y) {
        rider1.alive = false;
        rider2.alive = false;
    }
    if (OnOrBeyondWall(rider1)) {
        rider1.alive = false;
    }
    if (OnOrBeyondWall(rider2)) {
        rider2.alive = false;
    }
}

}  // namespace

void PlaceRiders(MatchState& match) {
    match.riders[1] = Rider{30, 15, south, match.riders[1].lives, true, false};
    match.riders[2] = Rider{30, 45, north, match.riders[2].lives, true, false};
}

void MarkPoints(MatchState& match) {
    for (std::uint8_t player = 1; player <= 2; ++player) {
        const Rider& rider = match.riders[player];
        match.points[rider.x][rider.y] = player;
    }
}

void MoveRidersAndTestForCrashes(MatchState& match) {
    MoveRider(match, 1);
    MoveRider(match, 2);
    TestForCrashes(match);
}

void StartMatch(MatchState& match) {
    closegraph();
    EnterPlayGraphics();
    match.riders[1].lives = 3;
    match.riders[2].lives = 3;
    StartComputerRiders(match);
}

void SetUpRound(MatchState& match) {
    const bool flickerControl = GameSettings.flickerControl;
    cleardevice();
    DrawPlayFrame();
    drawPage = 0;
    setvisualpage(drawPage);
    setactivepage(drawPage);
    ResetArena(match.points, match.edges);
    PlaceRiders(match);
    ResetComputerSight(match);
    DrawFirstPicture(match);
    if (flickerControl) {
        setvisualpage(OtherPage());
        setactivepage(OtherPage());
    }
    DrawFirstPicture(match);
    // Page 0 is shown; with flicker control the first tick draws on page 1.
    setvisualpage(drawPage);
    setactivepage(flickerControl ? OtherPage() : drawPage);
}

void Countdown() {
    for (int beep = 0; beep < 3; ++beep) {
        speakerTone(256);
        waitMilliseconds(200);
        speakerOff();
        waitMilliseconds(200);
    }
    speakerTone(512);
    waitMilliseconds(200);
    speakerOff();
}

void PlayTick(MatchState& match) {
    const bool flickerControl = GameSettings.flickerControl;
    MarkPoints(match);
    SetBikeMarks(match, bikeOfPlayer1, bikeOfPlayer2);
    // With flicker control the tick draws on the hidden page and shows it
    // once complete; without, everything happens on page 0 in view.
    drawPage = OtherPage();
    if (flickerControl) {
        setvisualpage(drawPage);
        setactivepage(OtherPage());
    }
    DrawViews(match);
    SetBikeMarks(match, emptyEdge, emptyEdge);
    if (GameSettings.radarMap) {
        const Rider& rider1 = match.riders[1];
        const Rider& rider2 = match.riders[2];
        PlotRadarRiders(rider1.x, rider1.y, rider2.x, rider2.y, drawPage);
    }
    if (flickerControl) {
        setvisualpage(OtherPage());
    }
    DriveComputerRiders(match);
    ReadSteeringKeys(match);
    MoveRidersAndTestForCrashes(match);
    waitMilliseconds(static_cast<std::uint16_t>(20 * GameSettings.speedStep));
}

void PlayMatch(std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    MatchState match{};
    StartMatch(match);
    do {
        SetUpRound(match);
        Countdown();
        while (BothAlive(match)) {
            PlayTick(match);
        }
        FinishRound(match);
    } while (match.riders[1].lives != 0 && match.riders[2].lives != 0);
    ShowGameOver(match, gamesWon1, gamesWon2);
}
