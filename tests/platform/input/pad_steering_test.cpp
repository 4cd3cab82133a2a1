// Gamepads as keyboards: which player a pad plays, what each control types,
// the stick's dead zone, and each pad's own key repeat.
#include "platform/input/pad_steering.h"
#include "tests/support/read_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using Control = PadSteering::Control;
constexpr Nanoseconds ms = nsPerMs;

class PadSteeringTest : public ::testing::Test {
protected:
    // The codes typed since the last look.
    std::vector<int> codes() {
        const std::vector<int> result = testing_support::ReadCodes(strokes);
        strokes.clear();
        return result;
    }
    void tap(int pad, Control control) {
        pads.control(pad, control, true, 0);
        pads.control(pad, control, false, 0);
    }

    std::vector<Keystroke> strokes;
    PadSteering pads{[this](Keystroke k) { strokes.push_back(k); }};
};

TEST_F(PadSteeringTest, TheFirstPadPlaysPlayer2AndASecondPlayer1UntilUnplugged) {
    EXPECT_TRUE(pads.attached(7));
    EXPECT_EQ(pads.playerOf(7), 2);
    EXPECT_TRUE(pads.attached(3));
    EXPECT_EQ(pads.playerOf(3), 1);
    EXPECT_FALSE(pads.attached(9));  // a third
    EXPECT_FALSE(pads.attached(3));  // seen already
    EXPECT_EQ(pads.playerOf(9), 0);
    tap(9, Control::left);
    EXPECT_TRUE(codes().empty());

    pads.detached(7);
    EXPECT_EQ(pads.playerOf(3), 1);  // keeps its player
    EXPECT_TRUE(pads.attached(9));
    EXPECT_EQ(pads.playerOf(9), 2);
    pads.detached(3);
    pads.detached(9);
    EXPECT_TRUE(pads.attached(3));
    EXPECT_EQ(pads.playerOf(3), 2);
}

TEST_F(PadSteeringTest, AgainstAnotherMachineEveryPadPlaysThisSidesPlayer) {
    pads.attached(7);
    pads.playAll(1);
    pads.attached(3);
    EXPECT_EQ(pads.playerOf(7), 1);
    EXPECT_EQ(pads.playerOf(3), 1);
    tap(3, Control::left);
    EXPECT_EQ(codes(), std::vector<int>{'a'});
    pads.playAll(0);  // shared out again, in the order they came
    EXPECT_EQ(pads.playerOf(7), 2);
    EXPECT_EQ(pads.playerOf(3), 1);
}

TEST_F(PadSteeringTest, EachControlTypesItsPlayersKey) {
    pads.attached(1);  // player 2
    pads.attached(2);  // player 1
    const struct {
        int pad;
        Control control;
        std::vector<int> codes;
    } cases[] = {
        {1, Control::left, {0, 75}}, {1, Control::right, {0, 77}}, {2, Control::left, {'a'}},
        {2, Control::right, {'d'}},  {1, Control::south, {13}},    {2, Control::start, {13}},
        {1, Control::east, {27}},
    };
    for (const auto& c : cases) {
        tap(c.pad, c.control);
        EXPECT_EQ(codes(), c.codes) << "pad " << c.pad << " control " << static_cast<int>(c.control);
    }
}

TEST_F(PadSteeringTest, TheStickPressesPastHalfWayAndReleasesInsideTheDeadZone) {
    pads.attached(1);
    const struct {
        int x;
        std::vector<int> codes;
    } moves[] = {
        {8'000, {}},             // inside the dead zone
        {16'000, {}},            // not yet half-way
        {-20'000, {0, 75}},      // left
        {-12'000, {}},           // easing back but still out of the dead zone: held
        {-17'000, {}},           // and pressed further: the same press
        {-4'000, {}},            // released
        {-16'384, {0, 75}},      // left again
        {32'767, {0, 77}},       // straight over to the right
        {0, {}},
    };
    for (const auto& move : moves) {
        pads.stick(1, move.x, 0);
        EXPECT_EQ(codes(), move.codes) << "x " << move.x;
    }
}

TEST_F(PadSteeringTest, AHeldControlRepeatsOnItsOwnPadOnly) {
    pads.attached(1);
    pads.attached(2);
    pads.control(1, Control::right, true, 0);
    pads.control(2, Control::left, true, 100 * ms);
    codes();
    EXPECT_EQ(pads.nextRepeatAt(), Typematic::delay);
    pads.repeatsDue(Typematic::delay + 100 * ms);  // both held: each repeats
    EXPECT_EQ(codes(), (std::vector<int>{0, 77, 0, 77, 0, 77, 0, 77, 'a'}));
    pads.control(1, Control::right, false, Typematic::delay + 100 * ms);
    pads.repeatsDue(Typematic::delay + 200 * ms);  // pad 2's repeats at 633, 667 and 700 ms
    EXPECT_EQ(codes(), (std::vector<int>{'a', 'a', 'a'}));
}

}  // namespace
}  // namespace platform
