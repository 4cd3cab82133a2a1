/*
 * Builds the two starting points for play screen tests: a machine with the play mode open, and a
 * finished head-on round.
 */
#include "tests/game_support/play_screen_fixture.h"

#include "platform/graphics/graphics.h"
#include "shared/settings.h"

namespace testing_support {

bool RunInPlayMode(platform::HeadlessHost& host, const std::function<void()>& body) {
    bool finished = false;
    platform::runHeadless(host, [&] {
        SetDefaultSettings();
        initgraph(vgaDriver, vgaLowMode, "bgi");
        drawPage = 1;
        body();
        // Reached only when `body` returns, so a run ended earlier reports false.
        finished = true;
    });
    return finished;
}

MatchState HeadOnCrash(bool alive1, bool alive2) {
    MatchState match{};
    match.riders[1] = Rider{30, 30, south, 3, alive1, false};
    match.riders[2] = Rider{30, 30, north, 3, alive2, false};
    for (int step = 0; step < 15; ++step) {
        // Step 0 marks y 15 and 45, step 14 marks 29 and 31; the meeting point (30, 30) stays
        // unmarked.
        match.points[30][15 + step] = 1;
        match.points[30][45 - step] = 2;
    }
    return match;
}

}  // namespace testing_support
