// The options screen: every key's effect on the settings and on the page
// redrawn after it, and the layout of one page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless_host.h"
#include "screens/options_screen.h"
#include "shared/graphics_modes.h"
#include "shared/settings.h"
#include "tests/screens/drawn_texts.h"
#include "tests/support/play_screen_fixture.h"

namespace {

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
        recorder.clear();
        RunOptionsScreen(GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
        run.returned = true;
    });
    run.calls = recorder.calls();
    return run;
}

// What the last page drawn showed at (x, y).
std::string LastShownAt(const std::vector<DrawnText>& texts, int x, int y) {
    std::string shown = "(nothing)";
    for (const DrawnText& text : texts) {
        if (text.x == x && text.y == y) shown = text.text;
    }
    return shown;
}

struct KeyCase {
    const char* keys;
    int pages;  // pages drawn: one before every code read, the last unanswered one included
    bool leaves;
    int speedStep;
    const char* speedShown;
    bool radarMap, flickerControl, solidWalls;
    int gamesWon1, gamesWon2;
};

TEST(OptionsScreen, KeysChangeTheSettingsAndEachRedrawShowsThem) {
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
        EXPECT_EQ(static_cast<int>(CallArgs(run.calls, "cleardevice").size()), c.pages);
        EXPECT_EQ(run.returned, c.leaves);
        EXPECT_EQ(GameSettings.speedStep, c.speedStep);
        EXPECT_EQ(LastShownAt(texts, 320, 75), c.speedShown);
        EXPECT_EQ(GameSettings.radarMap, c.radarMap);
        EXPECT_EQ(GameSettings.flickerControl, c.flickerControl);
        EXPECT_EQ(GameSettings.solidWalls, c.solidWalls);
        EXPECT_EQ(LastShownAt(texts, 320, 130), c.radarMap ? "on" : "off");
        EXPECT_EQ(LastShownAt(texts, 320, 190), c.flickerControl ? "on" : "off");
        EXPECT_EQ(LastShownAt(texts, 320, 250), c.solidWalls ? "on" : "off");
        EXPECT_EQ(GameSettings.gamesWon[1], c.gamesWon1);
        EXPECT_EQ(GameSettings.gamesWon[2], c.gamesWon2);
        EXPECT_EQ(LastShownAt(texts, 160, 400), std::to_string(c.gamesWon1));
        EXPECT_EQ(LastShownAt(texts, 480, 400), std::to_string(c.gamesWon2));
    }
}

TEST(OptionsScreen, PageLayout) {
    const OptionsRun run = RunOptions("");
    EXPECT_EQ(run.calls.front().name, "cleardevice");
    EXPECT_EQ(CallArgs(run.calls, "settextjustify"), (std::vector<std::vector<int>>{{1, 2}}));
    const std::vector<DrawnText> expected = {
        {320, 10, 15, 3, "Zolt Bikes Options"},
        {320, 50, 10, 3, "Speed +-"},
        {320, 100, 10, 3, "Radar map"},
        {320, 160, 10, 3, "Flicker control"},
        {320, 220, 10, 3, "Solid walls"},
        {320, 300, 10, 3, "Clear scores"},
        {320, 75, 15, 3, "7"},
        {320, 130, 15, 3, "off"},
        {320, 190, 15, 3, "on"},
        {320, 250, 15, 3, "on"},
        {160, 350, 9, 3, "player 1"},
        {160, 400, 9, 3, "5"},
        {480, 350, 14, 3, "player 2"},
        {480, 400, 14, 3, "7"},
    };
    EXPECT_EQ(DrawnTexts(run.calls), expected);
}

// A shot of the page after "r" and "c", written to screens_pictures/ for a look by eye.
TEST(OptionsScreen, PictureShowsEveryRowInItsColour) {
    const std::filesystem::path outDir = "screens_pictures";
    std::filesystem::create_directories(outDir);
    platform::HeadlessHost host("key r c\nuntilkey\nshot options\n", outDir);
    platform::runHeadless(host, [] {
        SetDefaultSettings();
        EnterMenuGraphics();
        RunOptionsScreen(GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
    });
    const platform::Shot& shot = host.shots().at("options");
    const struct {
        int x1, y1, x2, y2, colour;
    } rows[] = {
        {200, 10, 440, 30, 15},  {250, 50, 390, 70, 10},   {300, 75, 340, 95, 15},
        {250, 100, 390, 120, 10}, {300, 130, 340, 150, 15}, {220, 160, 420, 180, 10},
        {300, 190, 340, 210, 15}, {240, 220, 400, 240, 10}, {300, 250, 340, 270, 15},
        {240, 300, 400, 320, 10}, {100, 350, 220, 370, 9},  {140, 400, 180, 420, 9},
        {420, 350, 540, 370, 14}, {460, 400, 500, 420, 14},
    };
    for (const auto& row : rows) {
        EXPECT_GT(testing_support::CountColour(shot, row.colour, row.x1, row.y1, row.x2, row.y2), 20)
            << "row at y " << row.y1;
    }
}

}  // namespace
