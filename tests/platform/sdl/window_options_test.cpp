// The window program's command line.
#include "platform/sdl/window_options.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// In the third case --scale comes twice and the later value holds. --help is a flag in options
// that parsed, not an error.
TEST(WindowOptions, ScalingIsSmoothUnlessIntegerIsAsked) {
    const struct {
        std::vector<std::string> args;
        Scaling scaling;
        bool help;
    } cases[] = {
        {{}, Scaling::smooth, false},
        {{"--scale", "integer"}, Scaling::integer, false},
        {{"--scale", "integer", "--scale", "smooth"}, Scaling::smooth, false},
        {{"--help"}, Scaling::smooth, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<WindowOptions> options = parseWindowOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->scaling, c.scaling);
        EXPECT_EQ(options->help, c.help);
    }
}

// The riders come out in the order given, not by player number, and another option may stand
// between them. "1:5:9" is read as player 1, level 5, seed 9; a bare "2" takes the default level.
TEST(WindowOptions, ComputerRidersInTheirOrder) {
    std::string error;
    const std::optional<WindowOptions> options =
        parseWindowOptions({"--computer", "2", "--scale", "integer", "--computer", "1:5:9"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->computerRiders.size(), 2u);
    EXPECT_EQ(options->computerRiders[0].player, 2);
    EXPECT_EQ(options->computerRiders[0].choice.level, defaultComputerLevel);
    EXPECT_EQ(options->computerRiders[1].player, 1);
    EXPECT_EQ(options->computerRiders[1].choice.level, 5);
    EXPECT_EQ(options->computerRiders[1].choice.seed, 9u);
}

// Only the first colon divides the player from the command: the later one in --deep:2, the spaces
// and the dashes stay in the command, and none of it is taken for an option of the window. A bot
// for one player may ride beside a computer rider for the other.
TEST(WindowOptions, BotsWithTheirWholeCommand) {
    std::string error;
    const std::optional<WindowOptions> options =
        parseWindowOptions({"--bot", "2:python3 bots/strong_bot.py --deep:2", "--computer", "1:4"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->botRiders.size(), 1u);
    EXPECT_EQ(options->botRiders[0].player, 2);
    EXPECT_EQ(options->botRiders[0].command, "python3 bots/strong_bot.py --deep:2");
}

TEST(WindowOptions, HostOrJoinStartsPlayAgainstAnotherMachine) {
    // The port is optional on both sides: --host takes it as the next argument, --join after the
    // address's colon, and without it the default port stands. Hosting also accepts port 0, which
    // lies outside the 1..65535 that --join asks for. A host has no address, so that field stays
    // empty.
    const struct {
        std::vector<std::string> args;
        net::Role role;
        const char* address;
        int port;
    } cases[] = {
        {{"--host"}, net::Role::host, "", net::defaultPort},
        {{"--host", "5000", "--scale", "integer"}, net::Role::host, "", 5000},
        {{"--host", "0"}, net::Role::host, "", 0},
        {{"--scale", "integer", "--join", "192.168.1.20"}, net::Role::join, "192.168.1.20", net::defaultPort},
        {{"--join", "game.example.org:6000"}, net::Role::join, "game.example.org", 6000},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<WindowOptions> options = parseWindowOptions(c.args, error);
        // Both the options and their network part may be absent; the test stops here if either is,
        // since the lines below read through both.
        ASSERT_TRUE(options && options->network) << error;
        EXPECT_EQ(options->network->role, c.role);
        EXPECT_EQ(options->network->address, c.address);
        EXPECT_EQ(options->network->port, c.port);
    }
    std::string error;
    // With no arguments the parse still succeeds and network stays empty, so play against another
    // machine has to be asked for.
    EXPECT_FALSE(parseWindowOptions({}, error)->network);
}

TEST(WindowOptions, BadArgumentsSayWhatIsWrong) {
    // A missing value is reported as the empty text '' by --computer and --bot. Arguments that are
    // good alone can still fail together: 2:1 and 2:5 both choose player 2, and player 1 cannot
    // have a computer rider and a bot at once.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--scale"}, "--scale needs smooth or integer"},
        {{"--scale", "sharp"}, "unknown scaling 'sharp'"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--scale", "integer", "extra"}, "unknown option 'extra'"},
        {{"--computer"}, "the player is 1 or 2, not ''"},
        {{"--computer", "3"}, "the player is 1 or 2, not '3'"},
        {{"--computer", "2:1", "--computer", "2:5"}, "--computer: player 2 chosen twice"},
        {{"--join"}, "--join needs ADDRESS or ADDRESS:PORT (port 1..65535)"},
        {{"--host", "--join", "10.0.0.1"}, "only one of --host, --join and --online"},
        {{"--host", "--computer", "1"},
         "--computer cannot be combined with --host, --join or --online: it cannot ride against another machine, which would "
         "not know the computer's keys"},
        {{"--bot"}, "--bot takes PLAYER:COMMAND, the player 1 or 2, not ''"},
        {{"--bot", "1"}, "--bot takes PLAYER:COMMAND, the player 1 or 2, not '1'"},
        {{"--bot", "3:./bot"}, "--bot takes PLAYER:COMMAND, the player 1 or 2, not '3:./bot'"},
        {{"--bot", "2:"}, "--bot takes PLAYER:COMMAND, the player 1 or 2, not '2:'"},
        {{"--bot", "2:a", "--bot", "2:b"}, "--bot: player 2 chosen twice"},
        {{"--computer", "1", "--bot", "1:a"}, "player 1 cannot have a bot and a computer rider"},
        {{"--join", "10.0.0.1", "--bot", "1:a"},
         "--bot cannot be combined with --host, --join or --online: the other machine would not know the bot's keys"},
        {{"--replay", "a", "--bot", "1:a"}, "--replay cannot be combined with --bot: a recording holds the bot's turns"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseWindowOptions(c.args, error));
        // The whole message is compared, so new wording in the parser has to be matched in the
        // table.
        EXPECT_EQ(error, c.error);
    }
}

TEST(WindowOptions, RecordsOrReplaysOneSessionAtATime) {
    // An empty error marks a case that must parse, and an empty path means no recording or no
    // replay. Recording goes together with --computer, while replaying refuses it.
    const struct {
        std::vector<std::string> args;
        const char* recordTo;  // "*": the default place
        const char* replayFrom;
        const char* error;
    } cases[] = {
        {{"--record", "a.txt"}, "a.txt", "", ""},
        {{"--record-all", "--scale", "integer"}, "*", "", ""},
        {{"--replay", "b.txt"}, "", "b.txt", ""},
        {{"--record"}, "", "", "--record needs a file"},
        {{"--replay", ""}, "", "", "--replay needs a file"},
        {{"--replay", "b.txt", "--record", "a.txt"}, "", "", "one of --record, --record-all and --replay, once"},
        {{"--record", "a.txt", "--record-all"}, "", "", "one of --record, --record-all and --replay, once"},
        {{"--replay", "a", "--replay", "b"}, "", "", "one of --record, --record-all and --replay, once"},
        {{"--replay", "a", "--computer", "2"}, "", "", "--replay cannot be combined with --computer, --host, --join or --online"},
        {{"--join", "127.0.0.1", "--replay", "a"}, "", "", "--replay cannot be combined with --computer, --host, --join or --online"},
        {{"--computer", "2", "--record", "a"}, "a", "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<WindowOptions> options = parseWindowOptions(c.args, error);
        // Compared for each case, so a successful parse must also leave error empty. Refused
        // arguments give no options, and their case ends on the next line.
        EXPECT_EQ(error, c.error);
        if (!options) continue;
        if (std::string(c.recordTo) == "*") {
            // The default file's name is left open; the test asks only that it lies directly in a
            // folder called recordings.
            EXPECT_EQ(options->recordTo.parent_path().filename(), "recordings");
        } else {
            EXPECT_EQ(options->recordTo, c.recordTo);
        }
        EXPECT_EQ(options->replayFrom, c.replayFrom);
    }
    std::string error;
    // given holds the arguments joined by spaces without quotes, so the space inside the file name
    // looks like the one between the two arguments.
    EXPECT_EQ(parseWindowOptions({"--record", "my session.txt"}, error)->given, "--record my session.txt");
}

}  // namespace
}  // namespace platform
