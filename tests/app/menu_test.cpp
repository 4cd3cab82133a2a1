// The program shell: defaults, the menu key table through whole scripted runs
// of the program, and the counters handed on by reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_recorder.h"
#include "platform/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "shared/graphics_modes.h"
#include "shared/settings.h"
#include "tests/support/recorded_calls.h"

namespace {

// Every field starts at a value unlike its default, so one that SetDefaultSettings left alone
// would fail its check; gamesWon[0], which no player uses, goes unchecked.
TEST(Settings, DefaultsAtStartUp) {
    GameSettings = GameSettingsRecord{true, {9, 9, 9}, -4, false, true, false};
    SetDefaultSettings();
    EXPECT_FALSE(GameSettings.quitRequested);
    EXPECT_EQ(GameSettings.gamesWon[1], 0);
    EXPECT_EQ(GameSettings.gamesWon[2], 0);
    EXPECT_EQ(GameSettings.speedStep, 3);
    EXPECT_TRUE(GameSettings.flickerControl);
    EXPECT_FALSE(GameSettings.radarMap);
    EXPECT_TRUE(GameSettings.solidWalls);
}

struct MenuRun {
    int exitCode = -1;
    std::string lastTrace;
    std::vector<platform::GraphicsCall> calls;
};

// The whole program with each key typed once the program waits for one;
// `typedDuringTitle` goes in before the first title is drawn.
MenuRun RunMenu(const std::vector<std::string>& keys, const std::string& typedDuringTitle = "") {
    // All these keys go into one key line ahead of the first untilkey, so they do not wait for the
    // program to ask.
    std::string script = typedDuringTitle.empty() ? "" : "key " + typedDuringTitle + "\n";
    for (const std::string& key : keys) script += "untilkey\nkey " + key + "\n";
    // With the keys used up, a program still running gets as far as waiting once more before the
    // script ends, which makes its last trace line "end".
    script += "untilkey\n";
    platform::HeadlessHost host(script);
    platform::GraphicsRecorder recorder;
    MenuRun run;
    run.exitCode = platform::runHeadless(host, ZoltBikesProgram);
    run.lastTrace = host.trace().back();
    // Drops the time before the first space, leaving "exit 0" or "end"; in a line without a space,
    // npos + 1 wraps to 0 and nothing is erased.
    run.lastTrace.erase(0, run.lastTrace.find(' ') + 1);
    run.calls = recorder.calls();
    return run;
}

int CountTexts(const MenuRun& run, const std::string& text) {
    const auto texts = testing_support::CallsNamed(run.calls, {"outtextxy"});
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const auto& call) { return call.text == text; }));
}

// Only the match opens vgaLowMode; the menu's own initgraph calls use vgaHighMode and are not
// counted.
int CountPlayModes(const MenuRun& run) {
    const auto modes = testing_support::ArgsOf(run.calls, "initgraph");
    return static_cast<int>(std::count(modes.begin(), modes.end(), std::vector<int>{vgaDriver, vgaLowMode}));
}

TEST(Menu, KeyTable) {
    struct Case {
        std::vector<std::string> keys;
        const char* end;  // "exit 0": ended by itself; "end": still waiting
        int titles;
        int options;
        int instructions;
        int matches;
    };
    // In i, x, I, Esc the x only closes the instructions, so the title is drawn at the start and
    // after each visit: three titles, two instructions. Likewise q closes the options, and the Esc
    // after it quits.
    const Case cases[] = {
        {{"q"}, "exit 0", 1, 0, 0, 0},
        {{"Q"}, "exit 0", 1, 0, 0, 0},
        {{"Esc"}, "exit 0", 1, 0, 0, 0},
        {{"x", "q"}, "exit 0", 2, 0, 0, 0},
        {{"o", "Esc"}, "end", 2, 1, 0, 0},
        {{"O", "q", "Esc"}, "exit 0", 2, 1, 0, 0},
        {{"i", "x", "I", "Esc"}, "end", 3, 0, 2, 0},
        {{"PgDn"}, "end", 2, 0, 0, 0},
        {{"PgUp"}, "end", 2, 0, 0, 0},
        {{"Insert", "Home", "F1"}, "end", 4, 0, 0, 0},
        {{"Enter"}, "end", 1, 0, 0, 1},
        {{"Space"}, "end", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const std::string& key : c.keys) keys += key + " ";
        SCOPED_TRACE(keys);
        const MenuRun run = RunMenu(c.keys);
        // The exit code is 0 for the "end" rows too, so only the last trace line tells quitting
        // from waiting.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.lastTrace, c.end);
        // DrawTitleScreen writes this line once, but the game's name 19 times: twice for each of
        // nine sizes and once at the end.
        EXPECT_EQ(CountTexts(run, "by Ostrelm"), c.titles);
        EXPECT_EQ(CountTexts(run, "Zolt Bikes Options"), c.options);
        EXPECT_EQ(CountTexts(run, "Zolt Bikes Instructions"), c.instructions);
        EXPECT_EQ(CountPlayModes(run), c.matches);
    }
}

TEST(Menu, KeysTypedWhileTheTitleIsDrawnAreLost) {
    // Had a key survived, q would end the trace with "exit 0".
    const MenuRun run = RunMenu({}, "q i o");
    EXPECT_EQ(run.lastTrace, "end");
    EXPECT_EQ(CountTexts(run, "by Ostrelm"), 1);
}

TEST(Menu, QuitLeavesTheTextScreen) {
    const MenuRun run = RunMenu({"q"});
    ASSERT_EQ(run.lastTrace, "exit 0");
    EXPECT_EQ(run.calls.back().name, "closegraph");
    EXPECT_EQ(platform::visiblePicture().pixels, nullptr);
}

TEST(Menu, OptionsClearTheCountersHandedIn) {
    platform::HeadlessHost host("untilkey\nkey o\nuntilkey\nkey C Esc\nwait 100\n");
    std::uint16_t gamesWon1 = 4, gamesWon2 = 65535;
    bool quitRequested = false;
    bool returned = false;
    platform::runHeadless(host, [&] {
        SetDefaultSettings();
        EnterMenuGraphics();
        // The counters are locals, apart from the zeroed GameSettings, so they reach 0 only by
        // writes through the references.
        HandleMenuKey(quitRequested, gamesWon1, gamesWon2);
        returned = true;
    });
    EXPECT_TRUE(returned);
    EXPECT_EQ(gamesWon1, 0);
    EXPECT_EQ(gamesWon2, 0);
    EXPECT_FALSE(quitRequested);
}

}  // namespace
