// Bot programs as the game meets them: real processes started through the
// shell, answering, late, hung, flooding, ending and writing bytes that are
// no answer. Whatever a bot does, the game goes on, and a bot that failed
// rides straight with one line on standard error saying why.
#include "platform/bots/bot_rider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::BotAnswer;
using platform::BotRider;

// An empty field with both riders at their start.
struct Arena {
    std::uint8_t points[61 * 61] = {};
    BotSight sight() const {
        BotSight sight;
        sight.points = points;
        sight.me = {19, 4, 2, 3};
        sight.other = {19, 34, 0, 3};
        return sight;
    }
};

struct Ride {
    std::vector<BotAnswer> answers;
    bool gaveUp = false;
    std::string said;  // on standard error
};

Ride RideWith(const std::string& command, int ticks) {
    Ride ride;
    Arena arena;
    testing::internal::CaptureStderr();
    {
        std::string whyNot;
        const std::unique_ptr<BotRider> bot = BotRider::start(2, command, whyNot);
        EXPECT_TRUE(bot) << whyNot;
        if (bot) {
            for (int tick = 0; tick < ticks; ++tick) ride.answers.push_back(bot->decide(arena.sight()));
            ride.gaveUp = bot->gaveUp();
        }
    }
    ride.said = testing::internal::GetCapturedStderr();
    return ride;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The lines that pass on what the bot on player 2 wrote to standard error.
std::string Named(const std::string& said) {
    std::string named;
    for (std::size_t at = 0; at < said.size(); at = said.find('\n', at) + 1) {
        const std::size_t end = said.find('\n', at);
        if (said.compare(at, 7, "bot 2: ") == 0) named += said.substr(at, end - at + 1);
        if (end == std::string::npos) break;
    }
    return named;
}

TEST(BotRider, AnswersSteerAndFaultsRideStraightWithOneLine) {
    struct Case {
        const char* name;
        const char* command;
        std::vector<BotAnswer> answers;
        const char* said;  // empty: nothing said, the bot still rides
    };
    constexpr BotAnswer s = BotAnswer::straight;
    constexpr BotAnswer l = BotAnswer::left;
    constexpr BotAnswer r = BotAnswer::right;
    const Case cases[] = {
        {"answers in any case", "read hello; read t; echo LEFT; read t; echo ' right '; read t; echo straight",
         {l, r, s}, ""},
        {"the first line names the protocol and the player",
         "read hello; [ \"$hello\" = 'zoltbikes-bot 1 player 2' ] && while read t; do echo right; done", {r, r, r}, ""},
        {"a flood of answers is read one a tick", "yes left", {l, l, l}, ""},
        {"ends at once", "exit 0", {s, s, s}, "ended"},
        {"ends after one answer", "read hello; read t; echo left", {l, s, s}, "ended"},
        {"a word that is no answer", "read hello; read t; echo up; read t; echo left", {s, s, s}, "\"up\""},
        {"binary bytes", "read hello; read t; printf '\\001\\377\\033[2J\\n'", {s, s, s}, "\"???[2J\""},
        {"an endless line", "read hello; read t; tr '\\0' x < /dev/zero", {s, s, s}, "longer than 64 bytes"},
        {"a program that is not there", "/nonexistent/bot", {s, s, s}, "ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ride ride = RideWith(c.command, static_cast<int>(c.answers.size()));
        EXPECT_EQ(ride.answers, c.answers);
        if (*c.said == '\0') {
            EXPECT_FALSE(ride.gaveUp);
            EXPECT_EQ(ride.said, "");
        } else {
            EXPECT_TRUE(ride.gaveUp);
            EXPECT_NE(ride.said.find(c.said), std::string::npos) << ride.said;
            EXPECT_NE(ride.said.find("player 2"), std::string::npos) << ride.said;
            // The shell's own complaint about a missing program comes too, named
            // by the bot's player.
            EXPECT_EQ(Lines(ride.said) - Lines(Named(ride.said)), 1) << ride.said;
        }
    }
}

// A late answer counts as straight, and the answers to the ticks it held up
// are skipped when they come: the bot steers again in step.
// A bot's standard error reaches the game's line by line, each line named by
// its player, and only so much of it: a bot cannot flood the terminal.
TEST(BotRider, StandardErrorIsNamedAndBounded) {
    const Ride ride = RideWith("yes 'thinking hard' >&2 & while read t; do echo left; done", 20);
    EXPECT_FALSE(ride.gaveUp);
    EXPECT_EQ(std::count(ride.answers.begin(), ride.answers.end(), BotAnswer::left), 20);
    EXPECT_LE(ride.said.size(), 20u * 1024);
    EXPECT_NE(ride.said.find("bot 2: thinking hard\n"), std::string::npos);
    EXPECT_NE(ride.said.find("bot 2: (standard error cut after"), std::string::npos);
    EXPECT_EQ(Named(ride.said), ride.said);
}

// Running, or ended and not yet reaped.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return static_cast<bool>(stat >> pidText >> name >> state) && state != "Z";
}

// However the game ends, even killed outright, its bot ends with it.
TEST(BotRider, DiesWithTheGame) {
    const std::string pidFile = testing::TempDir() + "bot_pid_" + std::to_string(getpid());
    const pid_t game = fork();
    if (game == 0) {
        std::string whyNot;
        const std::unique_ptr<BotRider> bot = BotRider::start(2, "echo $$ > " + pidFile + "; exec sleep 30", whyNot);
        pause();
        _exit(0);
    }
    pid_t bot = 0;
    for (int i = 0; i < 200 && bot == 0; ++i) {
        usleep(10000);
        std::ifstream(pidFile) >> bot;
    }
    ASSERT_NE(bot, 0);
    EXPECT_TRUE(Running(bot));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    for (int i = 0; i < 100 && Running(bot); ++i) usleep(10000);
    EXPECT_FALSE(Running(bot));
    if (Running(bot)) kill(bot, SIGKILL);
    std::remove(pidFile.c_str());
}

TEST(BotRider, LateAnswersAreSkipped) {
    const Ride ride = RideWith("read hello; read t; sleep 0.1; echo left; while read t; do echo right; done", 20);
    EXPECT_EQ(ride.answers.front(), BotAnswer::straight);
    EXPECT_EQ(ride.answers.back(), BotAnswer::right);
    EXPECT_EQ(std::count(ride.answers.begin(), ride.answers.end(), BotAnswer::left), 0);
    EXPECT_FALSE(ride.gaveUp);
}

// A bot that reads but never answers costs the time limit a tick until it
// counts as hung; so does one that stops reading: its input holds more
// lines than the misses allowed. From then on each rides straight at no
// cost, and is killed when the game is done.
TEST(BotRider, AHungBotIsGivenUp) {
    struct Case {
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"cat > /dev/null", "did not answer within 20 ms 50 ticks running"},
        {"sleep 30", "did not answer within 20 ms 50 ticks running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto started = std::chrono::steady_clock::now();
        const Ride ride = RideWith(c.command, platform::botMissesAllowed + 20);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_TRUE(ride.gaveUp);
        EXPECT_NE(ride.said.find(c.said), std::string::npos) << ride.said;
        EXPECT_EQ(Lines(ride.said), 1);
        EXPECT_EQ(std::count(ride.answers.begin(), ride.answers.end(), BotAnswer::straight), ride.answers.size());
    }
}

TEST(BotProtocol, TheTickLineShowsTheFieldRowByRow) {
    Arena arena;
    arena.points[(11 + 2) * 61 + 11] = 1;  // field x 2, y 0
    arena.points[11 * 61 + 11 + 38] = 2;   // field x 0, y 38
    BotSight sight = arena.sight();
    sight.tick = 7;
    const std::string line = platform::botSightLine(sight);
    const std::string head = "tick 7 lives 3 3 me 19 4 S other 19 34 N field ";
    ASSERT_EQ(line.substr(0, head.size()), head);
    const std::string field = line.substr(head.size());
    ASSERT_EQ(field.size(), 39u * 39u);
    EXPECT_EQ(field.substr(0, 4), "..1.");
    EXPECT_EQ(field[38 * 39], '2');
    EXPECT_EQ(std::count(field.begin(), field.end(), '.'), 39 * 39 - 2);
}

TEST(BotProtocol, AnswersParsed) {
    struct Case {
        std::string_view line;
        BotAnswer answer;
    };
    const Case cases[] = {
        {"straight", BotAnswer::straight}, {"Left", BotAnswer::left},      {"\tright \r", BotAnswer::right},
        {"", BotAnswer::garbage},          {"lef", BotAnswer::garbage},    {"left right", BotAnswer::garbage},
        {"s", BotAnswer::garbage},         {std::string_view("left\0", 5), BotAnswer::garbage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::parseBotAnswer(c.line), c.answer) << c.line;
    }
    EXPECT_EQ(platform::parseBotAnswer(std::string(60, ' ') + "left"), BotAnswer::left);
    EXPECT_EQ(platform::parseBotAnswer(std::string(61, ' ') + "left"), BotAnswer::garbage);
}

}  // namespace
