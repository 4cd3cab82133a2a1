// The options screen: every key's effect on the settings and on the page
// redrawn after it, and the picture of one page.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_host.h"
#include "screens/options_screen.h"
#include "shared/graphics_modes.h"
#include "shared/settings.h"
#include "tests/support/golden.h"
#include "tests/support/recorded_calls.h"

namespace {

using testing_support::ArgsOf;
using testing_support::DrawnText;
using testing_support::DrawnTexts;

// Types a line of keys at the options screen on a headless host, then checks the settings left
// behind and the texts last drawn. A recorder keeps the graphics calls, and since each page starts
// with one cleardevice, counting those counts the pages. GameSettings is global: RunOptions resets
// it before opening the screen, and the test reads it after the run is over.
struct OptionsRun {
    bool returned = false;
    std::vector<platform::GraphicsCall> calls;
};

// Settings at their defaults with both counters at 5 and 7; `keys` are typed
// before the screen opens.
OptionsRun RunOptions(const std::string& keys) {
    platform::HeadlessHost host(keys.empty() ? "untilkey\n" : "key " + keys + "\nwait 1000\n");
    platform::GraphicsRecorder recorder;
    OptionsRun run;
    platform::runHeadless(host, [&] {
        SetDefaultSettings();
        GameSettings.gamesWon[1] = 5;
        GameSettings.gamesWon[2] = 7;
        EnterMenuGraphics();
        // Forgets the calls made while entering graphics mode, so that only the screen's own pages
        // are counted.
        recorder.clear();
        RunOptionsScreen(GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
        // Reached only if a key closes the screen. When the script ends first, the flag stays
        // false.
        run.returned = true;
    });
    run.calls = recorder.calls();
    return run;
}

// What the last page drawn showed at (x, y).
std::string LastShownAt(const std::vector<DrawnText>& texts, int x, int y) {
    std::string shown = "(nothing)";
    for (const DrawnText& text : texts) {
        // There is no break, so a later text at the same place replaces an earlier one and the
        // last drawn wins.
        if (text.x == x && text.y == y) shown = text.text;
    }
    return shown;
}

struct KeyCase {
    const char* keys;
    int pages;  // pages drawn: one before every code read, the last unanswered one included
    bool leaves;
    int speedStep;
    // The page shows 10 minus the step: step 3 reads "7", 0 reads "10" and 9 reads "1". So +
    // lowers the step and - raises it.
    const char* speedShown;
    bool radarMap, flickerControl, solidWalls;
    int gamesWon1, gamesWon2;
};

TEST(OptionsScreen, KeysChangeTheSettingsAndEachRedrawShowsThem) {
    // The step stops at 0 and 9, so seven + from 3 still end at 0. A key without a character is
    // read as 0 and then its scan code, each costing a page, and the scan code acts as the
    // character of equal value: Insert is 82, 'R', and toggles the radar map, while PgDn is 81,
    // 'Q', and leaves. Keys after a leaving one are not read, so "q + + c" changes nothing.
    const KeyCase cases[] = {
        {"Esc", 1, true, 3, "7", false, true, true, 5, 7},
        {"Enter", 1, true, 3, "7", false, true, true, 5, 7},
        {"Space", 1, true, 3, "7", false, true, true, 5, 7},
        {"q + + c", 1, true, 3, "7", false, true, true, 5, 7},
        {"Q", 1, true, 3, "7", false, true, true, 5, 7},
        {"x 1 A", 4, false, 3, "7", false, true, true, 5, 7},
        {"+ + + + + + +", 8, false, 0, "10", false, true, true, 5, 7},
        {"+ + + + + + + + + Esc", 10, true, 0, "10", false, true, true, 5, 7},
        {"= = - Esc", 4, true, 2, "8", false, true, true, 5, 7},
        {"- - - - - - - - -", 10, false, 9, "1", false, true, true, 5, 7},
        {"r f s", 4, false, 3, "7", true, false, false, 5, 7},
        {"R F S R F S", 7, false, 3, "7", false, true, true, 5, 7},
        {"c", 2, false, 3, "7", false, true, true, 0, 0},
        {"C Esc", 2, true, 3, "7", false, true, true, 0, 0},
        {"Insert", 3, false, 3, "7", true, true, true, 5, 7},
        {"Delete", 3, false, 3, "7", false, true, false, 5, 7},
        {"F3 F3", 5, false, 1, "9", false, true, true, 5, 7},
        {"PgDn", 2, true, 3, "7", false, true, true, 5, 7},
        {"Left", 3, false, 3, "7", false, true, true, 5, 7},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const OptionsRun run = RunOptions(c.keys);
        const std::vector<DrawnText> texts = DrawnTexts(run.calls);
        EXPECT_EQ(static_cast<int>(ArgsOf(run.calls, "cleardevice").size()), c.pages);
        EXPECT_EQ(run.returned, c.leaves);
        EXPECT_EQ(GameSettings.speedStep, c.speedStep);
        EXPECT_EQ(LastShownAt(texts, 320, 75), c.speedShown);
        EXPECT_EQ(GameSettings.radarMap, c.radarMap);
        EXPECT_EQ(GameSettings.flickerControl, c.flickerControl);
        EXPECT_EQ(GameSettings.solidWalls, c.solidWalls);
        // The page and the setting are checked against the same column, so a switch that changes
        // without being redrawn fails here.
        EXPECT_EQ(LastShownAt(texts, 320, 130), c.radarMap ? "on" : "off");
        EXPECT_EQ(LastShownAt(texts, 320, 190), c.flickerControl ? "on" : "off");
        EXPECT_EQ(LastShownAt(texts, 320, 250), c.solidWalls ? "on" : "off");
        EXPECT_EQ(GameSettings.gamesWon[1], c.gamesWon1);
        EXPECT_EQ(GameSettings.gamesWon[2], c.gamesWon2);
        EXPECT_EQ(LastShownAt(texts, 160, 400), std::to_string(c.gamesWon1));
        EXPECT_EQ(LastShownAt(texts, 480, 400), std::to_string(c.gamesWon2));
    }
}

// The page after "r", with 5 and 7 games won.
TEST(OptionsScreen, PageLayout) {
    // The r is typed ahead, and untilkey holds the picture back until the screen waits for another
    // key, by which time the page has been redrawn with the radar map on.
    platform::HeadlessHost host("key r\nuntilkey\nshot options\n");
    platform::runHeadless(host, [] {
        SetDefaultSettings();
        GameSettings.gamesWon[1] = 5;
        GameSettings.gamesWon[2] = 7;
        EnterMenuGraphics();
        RunOptionsScreen(GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
    });
    EXPECT_TRUE(testing_support::MatchesGolden(host.shots().at("options"), "options_radar_on_games_5_7"));
}

}  // namespace
