// The computer rider plays by a person's rules: it steers only through the
// keyboard buffer with its player's keys, at most one turn a tick, never
// takes a person's key, costs no virtual time, and leaves the game's random
// sequence alone. A person's keys for its rider do nothing.
#include "match/computer_rider.h"

#include <gtest/gtest.h>

#include <vector>

#include "match/arena.h"
#include "match/round_end.h"
#include "match/round_loop_internal.h"
#include "match/steering.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"
#include "tests/game_support/play_screen_fixture.h"
#include "tests/game_support/tournament.h"

namespace {

using platform::Keystroke;

// A code waiting in the buffer, typed by a person or put there by a computer rider.
struct Waiting {
    Keystroke key;
    bool byComputer;
};

Waiting Person(char c) { return {Keystroke{static_cast<std::uint8_t>(c), 0}, false}; }
Waiting Computer(char c) { return {Keystroke{static_cast<std::uint8_t>(c), 0}, true}; }
constexpr Waiting personCursorLeft{Keystroke{0, 75}, false};

class ComputerRiders : public testing::Test {
protected:
    // A fresh machine with the computer on the given players (at the top
    // level), and a match whose riders head for each other as at a round's start.
    MatchState Start(std::vector<int> computerPlayers) {
        platform::startMachine(host);
        for (const int player : computerPlayers) {
            platform::chooseComputerRider(player, {computerLevels, 1});
        }
        MatchState match{};
        StartComputerRiders(match);
        ResetArena(match.points, match.edges);
        PlaceRiders(match);
        ResetComputerSight(match);
        MarkPoints(match);
        return match;
    }

    // Reads what is waiting: the codes and whether each came from a computer rider.
    std::vector<Waiting> ReadAll() {
        std::vector<Waiting> read;
        while (!platform::keyboardEmpty()) {
            const std::uint8_t code = readKeyCode();
            read.push_back({Keystroke{code, 0}, lastCodeByComputer()});
        }
        return read;
    }

    platform::NullHost host;
};

TEST_F(ComputerRiders, KeyBlockTakesOnlyTheComputersKeysForItsRider) {
    struct Case {
        const char* name;
        std::vector<int> computerPlayers;
        std::vector<Waiting> waiting;
        Direction heading1, heading2;
    };
    const Case cases[] = {
        {"no computer: a person's a turns rider 1", {}, {Person('a')}, east, north},
        {"a person's a for the computer's rider", {1}, {Person('a')}, south, north},
        {"a person's cursor left for the computer's rider", {2}, {personCursorLeft}, south, north},
        {"a person's F7 for the computer's rider", {1}, {{Keystroke{0, 65}, false}}, south, north},
        {"the person steers the other rider", {1}, {Person('4')}, south, west},
        {"the computer's a", {1}, {Computer('a')}, east, north},
        {"the person's d read first, the computer's a applied first", {1}, {Person('d'), Computer('a')}, east, north},
        {"the person's d read second is used up", {1}, {Computer('a'), Person('d')}, east, north},
        {"both riders the computer's", {1, 2}, {Computer('d'), Computer('6')}, west, east},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchState match = Start(c.computerPlayers);
        for (const Waiting& waiting : c.waiting) {
            waiting.byComputer ? platform::pushComputerKeystroke(waiting.key) : platform::pushKeystroke(waiting.key);
        }
        ReadSteeringKeys(match);
        EXPECT_EQ(match.riders[1].heading, c.heading1);
        EXPECT_EQ(match.riders[2].heading, c.heading2);
    }
}

// Both riders face a wall, so both must turn now.
void FaceWalls(MatchState& match) {
    match.riders[1] = Rider{30, 11, north, 3, true, false};
    match.riders[2] = Rider{49, 30, east, 3, true, false};
    MarkPoints(match);
}

TEST_F(ComputerRiders, DecidingLeavesThePersonsKeysTheClockAndTheGamesRandomNumbers) {
    MatchState match = Start({1, 2});
    FaceWalls(match);
    platform::pushKeystroke(Keystroke{'x', 0});
    platform::pushKeystroke(Keystroke{'4', 0});
    const platform::Nanoseconds before = platform::now();
    DriveComputerRiders(match);
    EXPECT_EQ(platform::now(), before);
    const std::vector<Waiting> read = ReadAll();
    // The computer's keys go ahead, rider 1's first; the person's follow in order.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read[0].key.code == 'a' || read[0].key.code == 'd');
    EXPECT_TRUE(read[1].key.code == '4' || read[1].key.code == '6');
    EXPECT_TRUE(read[0].byComputer && read[1].byComputer);
    EXPECT_EQ(read[2].key.code, 'x');
    EXPECT_EQ(read[3].key.code, '4');
    EXPECT_FALSE(read[2].byComputer || read[3].byComputer);
    // A fresh machine's first numbers, as if no computer had thought.
    EXPECT_EQ(randomBelow(320), 0);
    EXPECT_EQ(randomBelow(67), 46);
}

TEST_F(ComputerRiders, OneKeyOnItsWayAtATime) {
    MatchState match = Start({1});
    FaceWalls(match);
    DriveComputerRiders(match);
    DriveComputerRiders(match);
    EXPECT_EQ(ReadAll().size(), 1u) << "a second key while the first waits";
    // Not read through the key block, so it still counts as on its way.
    DriveComputerRiders(match);
    EXPECT_TRUE(platform::keyboardEmpty());
}

// A person holding a key down keeps the buffer full: the computer's key
// still goes to the front and turns its rider in this tick, and the person's
// keys keep their order and their fifteen slots.
TEST_F(ComputerRiders, AHeldKeyDoesNotKeepTheComputersTurnOut) {
    MatchState match = Start({1});
    FaceWalls(match);
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(platform::pushKeystroke(Keystroke{static_cast<std::uint8_t>('b' + i), 0}));
    }
    DriveComputerRiders(match);
    EXPECT_FALSE(platform::pushKeystroke(Keystroke{'z', 0})) << "the computer's key took a person's slot";
    ReadSteeringKeys(match);
    EXPECT_NE(match.riders[1].heading, north);
    EXPECT_EQ(match.firstCode == 'a' || match.firstCode == 'd', true);
    EXPECT_EQ(match.secondCode, 'b');
    const std::vector<Waiting> read = ReadAll();
    ASSERT_EQ(read.size(), 14u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].key.code, 'c' + i);
        EXPECT_FALSE(read[i].byComputer);
    }
}

// Half a two-code key read: its scan code comes first, the computer's key second.
TEST_F(ComputerRiders, AComputersKeyWaitsForAHalfReadKey) {
    MatchState match = Start({2});
    FaceWalls(match);
    platform::pushKeystroke(Keystroke{0, 75});
    platform::pushKeystroke(Keystroke{'x', 0});
    EXPECT_EQ(readKeyCode(), 0);
    DriveComputerRiders(match);
    EXPECT_EQ(readKeyCode(), 75);
    const std::vector<Waiting> read = ReadAll();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].byComputer);
    EXPECT_EQ(read[1].key.code, 'x');
}

TEST(ComputerRiderMatches, NeverTwoTurnsATickNorAReversal) {
    for (int level = 1; level <= computerLevels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        int turns = 0;
        testing_support::PlayQuietMatch(level, level, 7, [&](const MatchState& before, const MatchState& after) {
            for (int player = 1; player <= 2; ++player) {
                const Direction was = before.riders[player].heading;
                const Direction now = after.riders[player].heading;
                ASSERT_TRUE(now == was || now == TurnLeft(was) || now == TurnRight(was));
                turns += now != was;
            }
        });
        EXPECT_GT(turns, 10);
    }
}

TEST(ComputerRiderMatches, TheSameSeedPlaysTheSameMatch) {
    const auto path = [](std::uint32_t seed) {
        std::vector<int> points;
        testing_support::PlayQuietMatch(3, 4, seed, [&](const MatchState&, const MatchState& after) {
            points.push_back(after.riders[1].x * 100 + after.riders[1].y);
            points.push_back(after.riders[2].x * 100 + after.riders[2].y);
        });
        return points;
    };
    EXPECT_EQ(path(5), path(5));
    EXPECT_NE(path(5), path(6));
}

TEST(ComputerRiderPrompts, AnsweredOnlyWhenNoPersonRides) {
    struct Case {
        const char* script;
        bool answered;
    };
    const Case cases[] = {
        {"computer 1 1\ncomputer 2 5\nwait 100000\n", true},
        {"computer 2 5\nwait 100000\n", false},
        {"wait 100000\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        platform::HeadlessHost host(c.script);
        bool answered = false;
        testing_support::RunInPlayMode(host, [&] {
            MatchState match = testing_support::HeadOnCrash(false, true);
            StartComputerRiders(match);
            FinishRound(match);
            std::uint16_t won1 = 0;
            std::uint16_t won2 = 0;
            ShowGameOver(match, won1, won2);
            answered = true;
        });
        EXPECT_EQ(answered, c.answered);
    }
}

}  // namespace
