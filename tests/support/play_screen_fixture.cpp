// Helpers for tests of the play screen and the round end.
#include "tests/support/play_screen_fixture.h"

#include <sstream>

#include "platform/graphics.h"
#include "shared/settings.h"

namespace testing_support {

bool RunInPlayMode(platform::HeadlessHost& host, const std::function<void()>& body) {
    // Set by the last statement of the callback, so it stays false when the run ends before body
    // has returned.
    bool finished = false;
    platform::runHeadless(host, [&] {
        SetDefaultSettings();
        initgraph(vgaDriver, vgaLowMode, "bgi");
        drawPage = 1;
        body();
        finished = true;
    });
    return finished;
}

platform::Shot CopyPage(int page) {
    const platform::Picture picture = platform::pagePicture(page);
    platform::Shot shot{picture.width, picture.height, {}};
    // The pixels are copied out of the page, so later drawing cannot change a shot already taken.
    shot.pixels.assign(picture.pixels, picture.pixels + picture.width * picture.height);
    return shot;
}

int CountColour(const platform::Shot& shot, int colour, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += shot.at(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

MatchState HeadOnCrash(bool alive1, bool alive2) {
    MatchState match{};
    match.riders[1] = Rider{30, 30, south, 3, alive1, false};
    match.riders[2] = Rider{30, 30, north, 3, alive2, false};
    // Rider 1's trail covers (30, 15) to (30, 29) from above and rider 2's (30, 45) up to (30, 31)
    // from below. The meeting point (30, 30) itself stays 0.
    for (int step = 0; step < 15; ++step) {
        match.points[30][15 + step] = 1;
        match.points[30][45 - step] = 2;
    }
    return match;
}

std::vector<TraceEvent> TraceEvents(const platform::HeadlessHost& host, const std::string& event) {
    std::vector<TraceEvent> events;
    for (const std::string& line : host.trace()) {
        std::istringstream fields(line);
        TraceEvent found{};
        std::string name;
        fields >> found.ms >> name;
        if (name == event) {
            // The value is the rest of the line after the blanks, inner spaces included. A line
            // that ends after its event name leaves the value empty and is still recorded.
            std::getline(fields >> std::ws, found.value);
            events.push_back(found);
        }
    }
    return events;
}

}  // namespace testing_support
