// The round loop: crash rules, page handling, pacing and the countdown,
// played through the match's own set-up, countdown and tick.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "match/round_loop.h"
#include "match/round_loop_internal.h"
#include "platform/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/machine/timing_model.h"
#include "shared/play_screen_layout.h"
#include "shared/settings.h"
#include "tests/game_support/match_runner.h"
#include "tests/support/frames.h"
#include "tests/support/recorded_calls.h"
#include "tests/support/trace.h"

namespace {

using platform::GraphicsCall;
using testing_support::Keys;
using testing_support::PlayTestRound;
using testing_support::RoundRun;

// Tests in this fixture write to the global GameSettings, so the defaults are restored before each
// one. Without that, a speed step or page mode chosen by one test would carry over into the next.
class RoundLoop : public testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
};

// Where a crash case puts a rider before tick 1, in lattice points. North lowers y: a rider at
// (30, 21) heading north reaches (30, 20) in one tick.
struct Place {
    std::uint8_t x, y;
    Direction heading;
};

// A point is marked when a rider leaves it, not when it arrives. The mark at the final point is
// therefore 0 after a wall or head-on crash, and otherwise the number of the player whose trail
// was hit.
struct RiderEnd {
    std::uint8_t x, y;
    bool alive;
    std::uint8_t pointMark;  // PointGrid where the rider ends up
};

// A cell holds only the edges to its east and south neighbours. A step west or north is thus
// recorded in the cell the rider arrives at: going west from (11, 15) to (10, 15) sets the east
// edge of (10, 15).
struct EdgeAt {
    int x, y;
    bool eastByte;
    EdgeCode code;
};

// Without placed riders the round runs from its normal start, rider 1 at (30, 15) heading south
// and rider 2 at (30, 45) heading north. Keys are listed by tick, counted from 1, and ticks is the
// expected length of the round, not a limit on it.
struct CrashCase {
    const char* name;
    std::optional<std::pair<Place, Place>> placed;  // riders moved there before tick 1
    std::map<int, Keys> keysBeforeTick;
    int ticks;
    RiderEnd rider1, rider2;
    EdgeAt edge;
};

constexpr platform::Keystroke a{'a', 0};

// Looks up the point mark at the rider's actual position. If the position is wrong, the mark check
// therefore refers to another point, so read the x and y failures first.
void ExpectRiderEnd(const MatchState& match, int player, const RiderEnd& expected) {
    const Rider& rider = match.riders[player];
    SCOPED_TRACE("rider " + std::to_string(player));
    EXPECT_EQ(rider.x, expected.x);
    EXPECT_EQ(rider.y, expected.y);
    EXPECT_EQ(rider.alive, expected.alive);
    EXPECT_EQ(match.points[rider.x][rider.y], expected.pointMark);
}

// Every tick marks two points not marked before, and takes both bikes off
// the grid again.
void ExpectGridsOfRound(const MatchState& match, int ticks) {
    int marked = 0;
    int bikes = 0;
    for (int x = 0; x < latticeSize; ++x) {
        for (int y = 0; y < latticeSize; ++y) {
            marked += match.points[x][y] != 0 ? 1 : 0;
            // Both stored edges of the cell are searched, because a bike may have been moving
            // along either axis when the round ended.
            for (EdgeCode code : {match.edges[x][y].east, match.edges[x][y].south}) {
                bikes += code == bikeOfPlayer1 || code == bikeOfPlayer2 ? 1 : 0;
            }
        }
    }
    // This holds for crashing riders too, since they still leave their last point. In the swap
    // case, one tick marks (30, 20) and (30, 21), which makes two.
    EXPECT_EQ(marked, 2 * ticks);
    EXPECT_EQ(bikes, 0);
}

// Expected ends follow from the starts: 30 rows apart and closing by two a tick, untouched riders
// meet at (30, 30) after 15 ticks. A rider turned aside in tick 1 needs 20 steps from x 30 to
// reach the wall at 50 or 10. Four left turns take rider 1 through (31, 15), (31, 14) and (30, 14)
// back to its marked start (30, 15).
TEST_F(RoundLoop, CrashRules) {
    // Riders started apart an even number of steps stay so, so only placed
    // riders can be neighbours at the start of a tick.
    const CrashCase cases[] = {
        {"untouched riders meet head-on", {}, {}, 15,
         {30, 30, false, 0}, {30, 30, false, 0}, {30, 30, false, trailOfPlayer2}},
        {"rider 1 turned east runs into the wall", {}, {{1, {a}}}, 20,
         {50, 15, false, 0}, {30, 25, true, 0}, {49, 15, true, trailOfPlayer1}},
        {"rider 1 turned west runs into the wall", {}, {{1, {{'d', 0}}}}, 20,
         {10, 15, false, 0}, {30, 25, true, 0}, {10, 15, true, trailOfPlayer1}},
        {"rider 2 turned east runs into the wall", {}, {{1, {{'6', 0}}}}, 20,
         {30, 35, true, 0}, {50, 45, false, 0}, {49, 45, true, trailOfPlayer2}},
        {"rider 2 steps onto the point rider 1 leaves",
         std::pair{Place{30, 20, east}, Place{30, 21, north}}, {}, 1,
         {31, 20, true, 0}, {30, 20, false, 1}, {30, 20, false, trailOfPlayer2}},
        {"rider 1 steps onto the point rider 2 leaves",
         std::pair{Place{30, 19, south}, Place{30, 20, east}}, {}, 1,
         {30, 20, false, 2}, {31, 20, true, 0}, {30, 19, false, trailOfPlayer1}},
        {"neighbours facing each other swap points",
         std::pair{Place{30, 20, south}, Place{30, 21, north}}, {}, 1,
         {30, 21, false, 2}, {30, 20, false, 1}, {30, 20, false, trailOfPlayer2}},
        {"rider 1 runs into its own trail", {}, {{1, {a}}, {2, {a}}, {3, {a}}, {4, {a}}}, 4,
         {30, 15, false, 1}, {30, 41, true, 0}, {30, 14, false, trailOfPlayer1}},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundRun run = PlayTestRound([&](int tick, MatchState& match) {
            // The riders are moved after set-up but before the first tick, while the point grid is
            // still unmarked. The two marks a tick that are checked below therefore still hold for
            // placed riders.
            if (tick == 1 && c.placed) {
                const auto& [place1, place2] = *c.placed;
                match.riders[1] = Rider{place1.x, place1.y, place1.heading, 3, true, false};
                match.riders[2] = Rider{place2.x, place2.y, place2.heading, 3, true, false};
            }
            // Keys pushed here are read by the tick about to start, so a key listed under tick 1
            // already steers the first step.
            if (const auto keys = c.keysBeforeTick.find(tick); keys != c.keysBeforeTick.end()) {
                testing_support::PushKeys(keys->second);
            }
        });
        EXPECT_EQ(run.ticks, c.ticks);
        ExpectRiderEnd(run.match, 1, c.rider1);
        ExpectRiderEnd(run.match, 2, c.rider2);
        const EdgeCell& cell = run.match.edges[c.edge.x][c.edge.y];
        EXPECT_EQ(c.edge.eastByte ? cell.east : cell.south, c.edge.code);
        ExpectGridsOfRound(run.match, run.ticks);
    }
}

// "v0" shows page 0, "a1" draws on page 1.
std::string PageOps(const std::vector<GraphicsCall>& calls) {
    std::string ops;
    for (const GraphicsCall& call :
         testing_support::CallsNamed(calls, {"setvisualpage", "setactivepage"})) {
        if (!ops.empty()) ops += ' ';
        ops += call.name == "setvisualpage" ? 'v' : 'a';
        ops += std::to_string(call.args[0]);
    }
    return ops;
}

// Counts single-pixel calls, which the radar test takes as the dots drawn in a tick: the expected
// number is 0 when the radar map is off.
int PixelsPlotted(const std::vector<GraphicsCall>& calls) {
    return static_cast<int>(testing_support::CallsNamed(calls, {"putpixel"}).size());
}

// With flicker control the ticks alternate: tick 1 draws on page 0 while page 1 is shown, then
// shows page 0, and tick 2 does the same with the pages exchanged. The radar adds a short visit to
// the shown page, so its 4 pixels a tick are plotted on both pages, making 8. Without flicker
// control a tick switches no pages.
TEST_F(RoundLoop, PagesAndRadarDotsInTheFirstTwoTicks) {
    struct Case {
        bool flickerControl, radarMap;
        std::string setUpEnd;  // after the frame, which draws on page 0 and then 1
        std::string tick1, tick2;
        int dotPixelsATick;
    };
    const Case cases[] = {
        {true, false, "v0 a0 v1 a1 v0 a1", "v1 a0 v0", "v0 a1 v1", 0},
        {true, true, "v0 a0 v1 a1 v0 a1", "v1 a0 a1 a0 v0", "v0 a1 a0 a1 v1", 8},
        {false, false, "v0 a0 v0 a0", "", "", 0},
        {false, true, "v0 a0 v0 a0", "", "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flicker " << c.flickerControl << " radar " << c.radarMap);
        GameSettings.flickerControl = c.flickerControl;
        GameSettings.radarMap = c.radarMap;
        const RoundRun run = PlayTestRound({}, 2);
        const std::string setUp = PageOps(run.setUpCalls);
        // Only the end of the set-up is compared. The length check has to stop the test here,
        // because the unsigned subtraction below would wrap for a shorter string and substr would
        // throw.
        ASSERT_GE(setUp.size(), c.setUpEnd.size());
        EXPECT_EQ(setUp.substr(setUp.size() - c.setUpEnd.size()), c.setUpEnd);
        EXPECT_EQ(PageOps(run.tickCalls[0]), c.tick1);
        EXPECT_EQ(PageOps(run.tickCalls[1]), c.tick2);
        EXPECT_EQ(PixelsPlotted(run.tickCalls[0]), c.dotPixelsATick);
        EXPECT_EQ(PixelsPlotted(run.tickCalls[1]), c.dotPixelsATick);
    }
}

TEST_F(RoundLoop, PausesTwentyMillisecondsPerSpeedStep) {
    // Measures one whole tick on the simulated clock, from just before tick 1 to just before tick
    // 2. The limit of two ticks is needed to get that second reading.
    const auto firstTickNs = [](std::int16_t speedStep) {
        GameSettings.speedStep = speedStep;
        platform::Nanoseconds start = 0;
        platform::Nanoseconds end = 0;
        PlayTestRound(
            [&](int tick, MatchState&) { (tick == 1 ? start : end) = platform::now(); }, 2);
        return end - start;
    };
    // At speed step 0 only the drawing takes time. Subtracting it leaves the pause alone, which
    // can be compared exactly: step 3 must add 60,000,000 ns.
    const platform::Nanoseconds drawing = firstTickNs(0);
    EXPECT_GT(drawing, 0);
    for (std::int16_t speedStep : {1, 3, 9}) {
        EXPECT_EQ(firstTickNs(speedStep) - drawing, speedStep * 20'000'000LL) << speedStep;
    }
}

// Recognises the viewport call for one player's window by its left edge and the top edge of that
// row. The argument count is tested first so that the indexing stays within the list.
bool WindowViewportSet(const GraphicsCall& call, int row) {
    return call.name == "setviewport" && call.args.size() == 5 && call.args[0] == 160 &&
           call.args[1] == riderWindows[row].top;
}

TEST_F(RoundLoop, OnlyPlayer1sViewBeforeTheFirstTick) {
    for (bool flickerControl : {true, false}) {
        SCOPED_TRACE(testing::Message() << "flicker " << flickerControl);
        GameSettings.flickerControl = flickerControl;
        std::vector<platform::Frame> pages;
        const RoundRun run = PlayTestRound(
            [&](int, MatchState&) {
                // Copied before tick 1 has drawn anything, so both pages show just what the set-up
                // left there.
                pages = {testing_support::CopyPage(0), testing_support::CopyPage(1)};
            },
            1);
        for (int page = 0; page < 2; ++page) {
            // The bounds are inclusive: 480 - 160 + 1 = 321 columns and 198 - 132 + 1 = 67 rows.
            // The count equals the full area only if every pixel of window 2 has colour 0.
            EXPECT_EQ(testing_support::CountColour(pages[page], 0, 160, 132, 480, 198), 321 * 67)
                << "window 2 of page " << page;
        }
        int views1 = 0;
        int views2 = 0;
        for (const GraphicsCall& call : run.setUpCalls) {
            views1 += WindowViewportSet(call, 1) ? 1 : 0;
            views2 += WindowViewportSet(call, 2) ? 1 : 0;
        }
        // Player 1's view is drawn twice in either mode: once on each page with flicker control,
        // and twice on page 0 without it.
        EXPECT_EQ(views1, 2);
        EXPECT_EQ(views2, 0);
    }
}

// The key arrives at 1000 ms on the simulated clock, and the two time checks prove that this falls
// within the countdown. The key must then still be waiting for the first tick, where it turns
// rider 1 from south to east and moves it from x 30 to 31.
TEST(Countdown, KeyTypedDuringItSteersInTheFirstTick) {
    platform::HeadlessHost host("wait 1000\nkey a\nwait 100000\n");
    MatchState match{};
    platform::Nanoseconds countdownStart = 0;
    platform::Nanoseconds countdownEnd = 0;
    platform::runHeadless(host, [&] {
        SetDefaultSettings();
        StartMatch(match);
        SetUpRound(match);
        countdownStart = platform::now();
        Countdown();
        countdownEnd = platform::now();
        PlayTick(match);
    });
    EXPECT_LT(countdownStart, 1'000'000'000);
    EXPECT_GT(countdownEnd, 1'000'000'000);
    // Four tones and four offs make eight speaker calls with seven gaps of 200 ms between them,
    // hence 1400 ms plus the time the calls themselves take.
    EXPECT_EQ(countdownEnd - countdownStart, 1'400'000'000 + 8 * platform::timing::speakerCallNs);
    EXPECT_EQ(match.riders[1].heading, east);
    EXPECT_EQ(match.riders[1].x, 31);
    EXPECT_EQ(match.riders[1].y, 15);
}

// The speaker lines of a trace, "tone 256" or "off", with their times in ms.
std::vector<std::pair<double, std::string>> SpeakerEvents(const platform::HeadlessHost& host) {
    std::vector<std::pair<double, std::string>> events;
    for (const testing_support::TraceLine& line : testing_support::ParseTrace(host.trace())) {
        if (line.event == "off" || line.event == "tone") {
            events.emplace_back(line.ms, line.event == "off" ? line.event : "tone " + line.value);
        }
    }
    return events;
}

// Serves both as the expected opening of a match and as the pattern by which Countdowns recognises
// a round.
const std::vector<std::string> countdown = {"tone 256", "off", "tone 256", "off",
                                            "tone 256", "off", "tone 512", "off"};

// Explosions sound random tones but turn the speaker off only at their end.
int Countdowns(const std::vector<std::pair<double, std::string>>& events) {
    int found = 0;
    // Adding to start, rather than subtracting from the unsigned size, keeps the loop from running
    // when there are fewer than eight events. Matches cannot overlap, as the pattern has a single
    // 512 tone near its end, so each countdown counts once.
    for (std::size_t start = 0; start + countdown.size() <= events.size(); ++start) {
        std::size_t i = 0;
        while (i < countdown.size() && events[start + i].second == countdown[i]) {
            ++i;
        }
        found += i == countdown.size() ? 1 : 0;
    }
    return found;
}

TEST(PlayMatch, UntouchedRoundCountsDownThenCrashesAfterFifteenTicks) {
    platform::HeadlessHost host("untilkey\n");  // stops at the round-end prompt
    platform::GraphicsRecorder recorder;
    platform::runHeadless(host, [] {
        SetDefaultSettings();
        std::uint16_t gamesWon1 = 0;
        std::uint16_t gamesWon2 = 0;
        PlayMatch(gamesWon1, gamesWon2);
    });
    const auto events = SpeakerEvents(host);
    // Event 8 is read below as the first sound after the countdown, so the test must stop if there
    // is none.
    ASSERT_GT(events.size(), 8u);
    for (std::size_t i = 0; i < countdown.size(); ++i) {
        EXPECT_EQ(events[i].second, countdown[i]) << i;
        if (i > 0) {
            EXPECT_NEAR(events[i].first - events[i - 1].first, 200, 0.1) << i;
        }
    }
    int ticks = 0;
    for (const GraphicsCall& call : recorder.calls()) {
        // Set-up never selects window 2, as an earlier test checks, and a tick selects it once.
        // The number of these calls is therefore the number of ticks played.
        ticks += WindowViewportSet(call, 2) ? 1 : 0;
    }
    EXPECT_EQ(ticks, 15);
    // The explosion's first tone: after 15 ticks of drawing and 60 ms of pause each.
    EXPECT_GT(events[8].first - events[7].first, 15 * 60);
    // The upper bound leaves less than 40 ms of drawing a tick on average: the gap must lie
    // between 900 and 1500 ms.
    EXPECT_LT(events[8].first - events[7].first, 15 * 60 + 15 * 40);
}

// The win counters start at 5 and 7 to show that PlayMatch adds to them. Three lost rounds end the
// match and give the survivor one win for the match, not one for each round: 7 becomes 8. When
// both run out together, neither counter changes.
TEST(PlayMatch, RoundsRepeatUntilAPlayerHasNoBikesLeft) {
    struct Case {
        const char* name;
        const char* script;
        int rounds;
        std::uint16_t gamesWon1, gamesWon2;
    };
    const Case cases[] = {
        {"head-on three times: both lose", "untilkey\nkey Space\nuntilkey\nkey Space\n"
         "untilkey\nkey Space\nuntilkey\nkey Space\nwait 1000\n", 3, 5, 7},
        // "a" waits at each prompt after the key that answers it and steers
        // rider 1 into the wall in the next round.
        {"rider 1 into the wall three times", "key a\nuntilkey\nkey Space a\nuntilkey\n"
         "key Space a\nuntilkey\nkey Space\nuntilkey\nkey Space\nwait 1000\n", 3, 5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessHost host(c.script);
        std::uint16_t gamesWon1 = 5;
        std::uint16_t gamesWon2 = 7;
        // Set only if PlayMatch comes back by itself, which tells a finished match from a run that
        // stopped because the script ended.
        bool returned = false;
        platform::runHeadless(host, [&] {
            SetDefaultSettings();
            PlayMatch(gamesWon1, gamesWon2);
            returned = true;
        });
        EXPECT_TRUE(returned);
        EXPECT_EQ(Countdowns(SpeakerEvents(host)), c.rounds);
        EXPECT_EQ(gamesWon1, c.gamesWon1);
        EXPECT_EQ(gamesWon2, c.gamesWon2);
    }
}

}  // namespace
