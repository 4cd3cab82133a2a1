// The pieces of a match that PlayMatch runs in order, open to the tests.
#pragma once

#include "match/match_state.h"

// Leaves the menu mode for the play mode; three bikes each.
void StartMatch(MatchState& match);
// Frame, pages, arena and riders, and the first picture on both pages.
void SetUpRound(MatchState& match);
// Three 256 Hz beeps and one 512 Hz beep, 1.4 s in all.
void Countdown();
// One tick: draw both views, steer, move, test for crashes, pause.
void PlayTick(MatchState& match);

// The tick's rules without its drawing, for PlayTick and for matches played
// without pictures: the riders at their start points, the points marked
// (step 1 of a tick), the moves and the crash tests (steps 9 and 10).
void PlaceRiders(MatchState& match);
void MarkPoints(MatchState& match);
void MoveRidersAndTestForCrashes(MatchState& match);
