// Steering from the shared keyboard: what the key block reads in a tick and
// how each code turns the riders.
#include <gtest/gtest.h>

#include "match/steering.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"
#include "tests/game_support/match_runner.h"

namespace {

using platform::Keystroke;
using testing_support::Keys;

// These keys deliver two codes, a 0 and then the second number here. Those numbers equal the
// character codes of capitals: 75 is K, 77 is M, 65 is A and 68 is D. This is why Shift+K steers
// like cursor left, and F7 like A.
constexpr Keystroke cursorLeft{0, 75};
constexpr Keystroke cursorRight{0, 77};
constexpr Keystroke f7{0, 65};
constexpr Keystroke f10{0, 68};
constexpr Keystroke enter{13, 0};
constexpr Keystroke esc{27, 0};

Keystroke Char(char c) { return Keystroke{static_cast<std::uint8_t>(c), 0}; }

// The riders face opposite ways, so the same turn gives different headings: left is east for rider
// 1 and west for rider 2. Value initialisation leaves both free to turn.
MatchState StartHeadings() {
    MatchState match{};
    match.riders[1].heading = south;
    match.riders[2].heading = north;
    return match;
}

// A tick makes other calls between two key blocks; without one, a second
// empty poll would block as a prompt does.
void RestOfTick() { waitMilliseconds(20); }

// The defaulted comparison lets one check cover both riders.
struct Headings {
    Direction rider1, rider2;
    bool operator==(const Headings&) const = default;
};

// The second pair of headings shows whether codes left over from the first tick still act, or
// whether the riders simply keep their course.
struct KeyCase {
    const char* name;
    Keys waiting;  // before the first tick
    Headings afterTick1;
    Headings afterTick2;
};

// The host is a member so that it lives as long as the test that uses the machine started on it.
class SteeringKeys : public testing::Test {
protected:
    void SetUp() override { platform::startMachine(host); }
    platform::NullHost host;
};

// The later of the two codes is applied first, and a rider that has turned ignores the other: 4
// then 6 turns rider 2 east only. A cursor key uses up both codes of a tick, so after "a" its 0 is
// read in tick 1 and its 75 turns rider 2 in tick 2.
TEST_F(SteeringKeys, TwoCodesATickLaterFirstOneTurnPerRider) {
    const KeyCase cases[] = {
        {"nothing pressed", {}, {south, north}, {south, north}},
        {"a and cursor left", {Char('a'), cursorLeft}, {east, north}, {east, west}},
        {"cursor right alone", {cursorRight}, {south, east}, {south, east}},
        {"digit 4", {Char('4')}, {south, west}, {south, west}},
        {"digit 6", {Char('6')}, {south, east}, {south, east}},
        {"4 then 6: only the later", {Char('4'), Char('6')}, {south, east}, {south, east}},
        {"Shift+K", {Char('K')}, {south, west}, {south, west}},
        {"Shift+M", {Char('M')}, {south, east}, {south, east}},
        {"k and m do nothing", {Char('k'), Char('m')}, {south, north}, {south, north}},
        {"d", {Char('d')}, {west, north}, {west, north}},
        {"D with Caps Lock", {Char('D')}, {west, north}, {west, north}},
        {"A", {Char('A')}, {east, north}, {east, north}},
        {"F7", {f7}, {east, north}, {east, north}},
        {"F10", {f10}, {west, north}, {west, north}},
        {"a then d: only the later", {Char('a'), Char('d')}, {west, north}, {west, north}},
        {"a, a, d", {Char('a'), Char('a'), Char('d')}, {east, north}, {south, north}},
        {"one key each: both turn", {Char('a'), Char('6')}, {east, east}, {east, east}},
        {"6 then a: both turn", {Char('6'), Char('a')}, {east, east}, {east, east}},
        {"other keys used up", {Char('x'), Char(' '), enter, esc}, {south, north}, {south, north}},
        {"a left over for tick 2", {Char('x'), Char('y'), Char('a')}, {south, north},
         {east, north}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a freshly started machine, in addition to the one from SetUp, so that it
        // doesn't build on the state of the case before.
        platform::startMachine(host);
        MatchState match = StartHeadings();
        testing_support::PushKeys(c.waiting);
        ReadSteeringKeys(match);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((Headings{match.riders[1].heading, match.riders[2].heading}), c.afterTick1);
        RestOfTick();
        // Nothing here clears the turned flags between the ticks, so ReadSteeringKeys must do it
        // itself. With a, a, d, rider 1 turns east in tick 1 and can turn back south in tick 2.
        ReadSteeringKeys(match);
        EXPECT_EQ((Headings{match.riders[1].heading, match.riders[2].heading}), c.afterTick2);
    }
}

TEST_F(SteeringKeys, AtMostTwoCodesATickTheRestWait) {
    MatchState match = StartHeadings();
    testing_support::PushKeys({Char('x'), Char('y'), Char('z')});
    ReadSteeringKeys(match);
    EXPECT_EQ(match.firstCode, 'x');
    EXPECT_EQ(match.secondCode, 'y');
    // The third code must still be in the keyboard buffer, neither read nor dropped, for the
    // second call to find it.
    EXPECT_FALSE(platform::keyboardEmpty());
    RestOfTick();
    ReadSteeringKeys(match);
    EXPECT_EQ(match.firstCode, 'z');
    EXPECT_TRUE(platform::keyboardEmpty());
}

// Over every code: only the eight steering codes change a heading.
TEST(ApplySteeringKey, OnlySteeringCodesTurn) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
        Rider riders[3]{};
        riders[1].heading = south;
        riders[2].heading = north;
        ApplySteeringKey(static_cast<std::uint8_t>(code), riders);
        const char* expected1 = code == 'a' || code == 'A'   ? "left"
                                : code == 'd' || code == 'D' ? "right"
                                                             : "none";
        const char* expected2 = code == '4' || code == 'K'   ? "left"
                                : code == '6' || code == 'M' ? "right"
                                                             : "none";
        // Names the turn relative to the old heading, so one set of expectations fits both riders
        // although they start facing opposite ways.
        const auto turn = [](Direction now, Direction before) {
            return now == before ? "none" : now == TurnLeft(before) ? "left" : "right";
        };
        EXPECT_STREQ(turn(riders[1].heading, south), expected1) << "code " << code;
        EXPECT_STREQ(turn(riders[2].heading, north), expected2) << "code " << code;
        // Compared as std::string to test the text; comparing the bare pointers would test
        // addresses instead.
        EXPECT_EQ(riders[1].turnedThisTick, std::string(expected1) != "none") << "code " << code;
        EXPECT_EQ(riders[2].turnedThisTick, std::string(expected2) != "none") << "code " << code;
    }
}

TEST(ApplySteeringKey, ARiderThatTurnedIgnoresFurtherCodes) {
    Rider riders[3]{};
    // The final true marks the rider as having already turned in this tick. The loop then offers
    // codes for both riders, and neither heading may change.
    riders[1] = Rider{30, 15, south, 3, true, true};
    riders[2] = Rider{30, 45, north, 3, true, true};
    for (std::uint8_t code : {'a', 'd', '4', '6', 'K', 'M'}) {
        ApplySteeringKey(code, riders);
    }
    EXPECT_EQ(riders[1].heading, south);
    EXPECT_EQ(riders[2].heading, north);
}

}  // namespace
