// Whole matches, one after another on one machine, with both players' keys
// and the prompts' answers drawn from a fixed pseudo-random sequence, and in
// every fourth match the computer on one bike. After every tick the riders,
// the grid reads, the lives and the counters are checked. ZOLT_SOAK_MATCHES
// sets how many matches (40 unless set).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include "match/round_end.h"
#include "match/round_loop_internal.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/key_codes.h"
#include "platform/machine/machine.h"
#include "shared/settings.h"
#include "tests/game_support/match_runner.h"
#include "view/view_extract.h"

namespace {

using platform::Keystroke;
namespace scan = platform::scan;

constexpr int defaultMatches = 40;
// A round cannot outlast the field: every tick visits a new point of it.
constexpr int fieldSide = lastFieldLine - firstFieldLine + 1;
constexpr int tickLimit = fieldSide * fieldSide + 1;
// Enough failure lines to see a fault; after that the soak stops.
constexpr long failureLimit = 20;

int MatchesToPlay() {
    const char* text = std::getenv("ZOLT_SOAK_MATCHES");
    if (text == nullptr || *text == '\0') {
        return defaultMatches;
    }
    char* end = nullptr;
    const long matches = std::strtol(text, &end, 10);
    if (*end != '\0' || matches <= 0 || matches > 1000000) {
        ADD_FAILURE() << "ZOLT_SOAK_MATCHES must be a positive number, not \"" << text << "\"";
        return 0;
    }
    return static_cast<int>(matches);
}

const Keystroke steeringKeys[] = {{'a', 0}, {'A', 0}, {'d', 0}, {'D', 0}, {'4', 0},
                                  {'6', 0}, {0, scan::left}, {0, scan::right}};
// "K" and "M" steer as the cursor keys' second codes do; the rest steer nobody.
const Keystroke otherKeys[] = {
    {'k', 0},      {'m', 0},          {'K', 0},          {'M', 0},            {'s', 0},
    {'w', 0},      {'q', 0},          {'5', 0},          {spaceKey, 0},       {enterKey, 0},
    {escapeKey, 0}, {0, scan::f1 + 6}, {0, scan::f1 + 9}, {0, scan::pageDown}, {0, scan::home},
    {0, scan::up}, {0, scan::down},   {0, scan::insert}, {0, scan::del},      {0, scan::end}};

// Raw mt19937 words: the standard fixes them on every library, its
// distributions it does not.
class KeySource {
public:
    std::uint32_t Below(std::uint32_t n) { return generator() % n; }

    Keystroke Any() {
        switch (Below(4)) {
        case 0:
            return Pick(otherKeys);
        case 1:
            return Keystroke{
                static_cast<std::uint8_t>(Below(2) ? 'a' + Below(26) : 'A' + Below(26)), 0};
        default:
            return Pick(steeringKeys);
        }
    }

    // Some matches are quiet, so that riders run into walls and into each
    // other head-on; others busy, so that they turn into trails.
    void DrawKeyRate() { percentWithKeys = Below(3) == 0 ? 3 : Below(2) == 0 ? 15 : 45; }

    // Mostly one key when any, now and then a burst that overflows the buffer.
    void PushTickKeys() {
        if (Below(100) >= percentWithKeys) {
            return;
        }
        const std::uint32_t roll = Below(100);
        const int count = roll < 65 ? 1 : roll < 90 ? 2 : roll < 98 ? 3 : 17;
        for (int i = 0; i < count; ++i) {
            platform::pushKeystroke(Below(10) < 7 ? Pick(steeringKeys) : Any());
        }
    }

private:
    template <std::size_t n>
    Keystroke Pick(const Keystroke (&keys)[n]) {
        return keys[Below(n)];
    }

    std::mt19937 generator{20240817};
    std::uint32_t percentWithKeys = 0;
};

// Answers every prompt with the next key of the sequence.
class PromptAnsweringHost : public platform::NullHost {
public:
    explicit PromptAnsweringHost(KeySource& source) : keys(source) {}
    void waitForKeystroke() override {
        platform::pushKeystroke(keys.Any());
        ++answered;
    }
    long answered = 0;

private:
    KeySource& keys;
};

struct Tally {
    long matches = 0;
    long rounds = 0;
    long ticks = 0;
    long edgeTicks = 0;  // with a rider on the first or last line of the field
    long checks = 0;
    long failures = 0;
    long endings[3] = {};  // both lose, player 1 won, player 2 won
};

// The edge grid between cells no read may reach: a read outside a rider's
// window shows as a code no grid holds.
struct GuardedGrid {
    EdgeCell before[latticeSize];
    EdgeGrid edges;
    EdgeCell after[latticeSize];
};
constexpr EdgeCode forbidden = 6;

class Soak {
public:
    explicit Soak(KeySource& source) : keys(source) {}

    void PlayMatch(int number) {
        where.match = number;
        where.round = 0;
        VarySettings();
        ChooseComputerRider(number);
        MatchState match{};
        StartMatch(match);
        do {
            PlayRound(match);
        } while (match.riders[1].lives != 0 && match.riders[2].lives != 0 && !Stopped());
        if (!Stopped()) {
            EndMatch(match);
            ++tally.matches;
        }
    }

    bool Stopped() const { return tally.failures >= failureLimit; }
    const Tally& Figures() const { return tally; }

private:
    struct Place {
        int match, round, tick;
    };

    void VarySettings() {
        GameSettings.speedStep = static_cast<std::int16_t>(keys.Below(10));
        GameSettings.flickerControl = keys.Below(4) != 0;
        GameSettings.radarMap = keys.Below(2) != 0;
        // Mostly outlined walls, whose explosion takes a third of the steps.
        GameSettings.solidWalls = keys.Below(4) == 0;
        keys.DrawKeyRate();
    }

    // Every fourth match the computer rides one bike, the player and the level
    // in turn; the random keys for its bike must then do nothing.
    static void ChooseComputerRider(int number) {
        const int turn = number / 4;
        const int computerPlayer = number % 4 == 0 ? 1 + turn % 2 : 0;
        for (int player = 1; player <= 2; ++player) {
            const int level = player == computerPlayer ? 1 + turn % computerLevels : 0;
            platform::chooseComputerRider(player, {level, static_cast<std::uint32_t>(number)});
        }
    }

    void Check(bool ok, const char* what) {
        ++tally.checks;
        if (!ok) {
            ++tally.failures;
            ADD_FAILURE() << "match " << where.match << " round " << where.round << " tick "
                          << where.tick << ": " << what;
        }
    }

    void PlayRound(MatchState& match) {
        ++where.round;
        ++tally.rounds;
        Rider before[3] = {};
        const auto beforeTick = [&](int tick, MatchState& playing) {
            where.tick = tick;
            ++tally.ticks;
            keys.PushTickKeys();
            CheckBeforeMove(playing);
            tally.edgeTicks += OnEdgeLine(playing.riders[1]) || OnEdgeLine(playing.riders[2]) ? 1 : 0;
            before[1] = playing.riders[1];
            before[2] = playing.riders[2];
        };
        const auto afterTick = [&](int tick, const MatchState& played) {
            CheckStep(played, before, 1);
            CheckStep(played, before, 2);
            Check(tick < tickLimit, "the round outlasted the field");
            return !Stopped();
        };
        testing_support::PlayRoundTicks(match, beforeTick, afterTick);
        if (Stopped()) {
            return;
        }
        const std::uint8_t lives[3] = {0, match.riders[1].lives, match.riders[2].lives};
        FinishRound(match);
        CheckLives(match, lives);
    }

    static bool OnField(int coordinate) {
        return coordinate >= firstFieldLine && coordinate <= lastFieldLine;
    }
    static bool WithinWall(int coordinate) {
        return coordinate >= firstWallLine && coordinate <= lastWallLine;
    }

    static bool OnEdgeLine(const Rider& rider) {
        return rider.x == firstFieldLine || rider.x == lastFieldLine || rider.y == firstFieldLine ||
               rider.y == lastFieldLine;
    }

    void CheckBeforeMove(const MatchState& match) {
        for (int player = 1; player <= 2; ++player) {
            const Rider& rider = match.riders[player];
            Check(OnField(rider.x) && OnField(rider.y),
                  player == 1 ? "rider 1 off the field before moving"
                              : "rider 2 off the field before moving");
            Check(rider.heading <= west, "heading out of range");
            CheckViewReads(match.edges, rider);
        }
    }

    // The view of a rider on (x, y) may read columns x-11..x+10 and rows y-11..y+10.
    void CheckViewReads(const EdgeGrid& edges, const Rider& rider) {
        const int left = rider.x - 11;
        const int top = rider.y - 11;
        const bool inside =
            left >= 0 && top >= 0 && rider.x + 10 < latticeSize && rider.y + 10 < latticeSize;
        Check(inside, "view window reaches past the grid");
        if (!inside) {
            return;
        }
        std::memset(&guarded, forbidden, sizeof(guarded));
        bool plainCodes = true;
        for (int cx = left; cx <= rider.x + 10; ++cx) {
            for (int cy = top; cy <= rider.y + 10; ++cy) {
                guarded.edges[cx][cy] = edges[cx][cy];
                plainCodes = plainCodes && edges[cx][cy].east <= arenaWall &&
                             edges[cx][cy].south <= arenaWall;
            }
        }
        Check(plainCodes, "the grid holds a bike mark or a stray code between ticks");
        ExtractView(guarded.edges, rider.heading, rider.x, rider.y, seen);
        ExtractView(edges, rider.heading, rider.x, rider.y, expected);
        Check(std::memcmp(seen, expected, sizeof(ViewCells)) == 0,
              "the view read outside its window");
    }

    // One step from where it stood, its point marked, and the crash test's
    // point read inside the grid.
    void CheckStep(const MatchState& match, const Rider before[3], int player) {
        const Rider& now = match.riders[player];
        const Rider& was = before[player];
        Check(std::abs(now.x - was.x) + std::abs(now.y - was.y) == 1,
              "a rider moved other than one step");
        Check(now.heading == was.heading || now.heading == TurnLeft(was.heading) ||
                  now.heading == TurnRight(was.heading),
              "a rider turned more than a quarter in a tick");
        Check(WithinWall(now.x) && WithinWall(now.y),
              "a rider left the walled field");
        Check(match.points[was.x][was.y] == player, "a rider's point was not marked");
        Check(now.lives == was.lives, "lives changed during a tick");
    }

    void CheckLives(const MatchState& match, const std::uint8_t lives[3]) {
        Check(!match.riders[1].alive || !match.riders[2].alive,
              "the round ended with nobody crashed");
        for (int player = 1; player <= 2; ++player) {
            const Rider& rider = match.riders[player];
            Check(lives[player] >= 1 && lives[player] <= 3,
                  "a round started with lives out of 1..3");
            Check(rider.lives == lives[player] - (rider.alive ? 0 : 1),
                  "lives fell other than by one per crash");
        }
    }

    void EndMatch(const MatchState& match) {
        where.tick = 0;
        const std::uint16_t won1 = GameSettings.gamesWon[1];
        const std::uint16_t won2 = GameSettings.gamesWon[2];
        ShowGameOver(match, GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
        const int winner = match.riders[1].lives != 0 ? 1 : match.riders[2].lives != 0 ? 2 : 0;
        Check(match.riders[1].lives == 0 || match.riders[2].lives == 0,
              "the match ended with both riders alive");
        Check(GameSettings.gamesWon[1] == won1 + (winner == 1 ? 1 : 0),
              "player 1's counter is wrong");
        Check(GameSettings.gamesWon[2] == won2 + (winner == 2 ? 1 : 0),
              "player 2's counter is wrong");
        ++tally.endings[winner];
    }

    KeySource& keys;
    Tally tally;
    Place where{};
    GuardedGrid guarded;
    ViewCells seen;
    ViewCells expected;
};

TEST(Soak, RandomMatchesKeepRidersGridsLivesAndCountersSound) {
    const int matches = MatchesToPlay();
    KeySource keys;
    Soak soak(keys);
    PromptAnsweringHost host(keys);
    const int exitCode = platform::runProgram(host, [&] {
        SetDefaultSettings();
        for (int number = 1; number <= matches && !soak.Stopped(); ++number) {
            soak.PlayMatch(number);
        }
    });
    EXPECT_EQ(exitCode, 0);
    const Tally& figures = soak.Figures();
    EXPECT_EQ(figures.matches, matches) << "the soak stopped early";
    std::cout << "soak: " << figures.matches << " matches, " << figures.rounds << " rounds, "
              << figures.ticks << " ticks (" << figures.edgeTicks << " beside a wall), "
              << figures.checks << " checks, " << figures.failures << " failures; player 1 won "
              << figures.endings[1] << ", player 2 won " << figures.endings[2] << ", both lost "
              << figures.endings[0] << "; " << host.answered << " prompts answered\n";
}

}  // namespace
