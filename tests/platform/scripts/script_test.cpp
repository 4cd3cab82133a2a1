// The headless runner's script parser: commands, key names and bad lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine/computer_riders.h"
#include "platform/scripts/computer_option.h"
#include "platform/scripts/script_reader.h"

namespace {

using platform::script::CommandKind;
using platform::script::parseScript;

// Feeds script text to parseScript and checks the commands, times, keys and line numbers that come
// out, or the line and wording of the ScriptError when a line is bad. Names and times are also
// checked the other way, from keyName and atTime back to text. The ComputerOption tests cover the
// command-line form of the same choice of rider, and how seeds are handed out once a machine has
// started. Apart from that machine state, the tests share nothing and can run in any order.
TEST(Script, ReadsCommandsSkippingBlankAndCommentLines) {
    const auto commands = parseScript(
        "# start\n"
        "\n"
        "key a Left\r\n"
        "  wait   250  \n"
        "\t# indented comment\n"
        "untilkey\n"
        "shot title-1_a.b\n"
        "wait 0");
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].kind, CommandKind::keys);
    EXPECT_EQ(commands[0].line, 3);
    ASSERT_EQ(commands[0].keys.size(), 2u);
    EXPECT_EQ(commands[1].kind, CommandKind::wait);
    EXPECT_EQ(commands[1].milliseconds, 250);
    EXPECT_EQ(commands[2].kind, CommandKind::untilKey);
    EXPECT_EQ(commands[2].line, 6);
    EXPECT_EQ(commands[3].kind, CommandKind::shot);
    EXPECT_EQ(commands[3].shotName, "title-1_a.b");
    // The last line has no line end and still counts, as this text does not start as a recording.
    EXPECT_EQ(commands[4].milliseconds, 0);
    EXPECT_TRUE(parseScript("").empty());
}

TEST(Script, LineEndsOfEveryEditorAndAByteOrderMarkReadAlike) {
    const std::string lines[] = {"key a", "# note", "wait 5", "at 9 b"};
    for (const std::string ending : {"\n", "\r\n", "\r"}) {
        for (const std::string start : {"", "\xEF\xBB\xBF"}) {
            // The byte order mark comes before the first command, so a parser that kept it would
            // see an unknown word in place of key.
            std::string text = start;
            for (const std::string& line : lines) text += line + ending;
            SCOPED_TRACE(::testing::PrintToString(text));
            const auto commands = parseScript(text);
            ASSERT_EQ(commands.size(), 3u);
            EXPECT_EQ(commands[1].milliseconds, 5);
            EXPECT_EQ(commands[2].line, 4);
            EXPECT_EQ(commands[2].keys.at(0).code, 'b');
        }
    }
}

TEST(Script, ARefusedWordIsQuotedShortWithItsLength) {
    try {
        // The bad word is a million bytes long, while the message must stay under 100; it quotes
        // the start and gives the full length.
        parseScript("key " + std::string(1'000'000, 'x'));
        ADD_FAILURE() << "accepted";
    } catch (const platform::ScriptError& error) {
        const std::string message = error.what();
        EXPECT_LT(message.size(), 100u) << message;
        EXPECT_NE(message.find("...' (1000000 bytes)"), std::string::npos) << message;
    }
}

TEST(Script, ARecordingCutShortLeavesOutItsUnendedLastLine) {
    // The first line marks the text as a recording, and that is what makes an unended last line
    // suspect. The same kind of ending is accepted further down, where this header is absent.
    const std::string recording = "# ZoltBikes 1.0 recording\nat 5 a\nat 6.5 b\n";
    int cutLine = 0;
    EXPECT_EQ(parseScript(recording, &cutLine).size(), 2u);
    EXPECT_EQ(cutLine, 0);
    // "at 6.5" cut to "at 6." would be refused, "at 6" taken for another time.
    for (const std::size_t cut : {recording.size() - 2, recording.size() - 3, recording.size() - 4}) {
        EXPECT_EQ(parseScript(recording.substr(0, cut), &cutLine).size(), 1u);
        EXPECT_EQ(cutLine, 3);
    }
    // A script of the runner's own may end without a line end.
    cutLine = 0;
    EXPECT_EQ(parseScript("at 5 a\nat 6", &cutLine).size(), 2u);
    EXPECT_EQ(cutLine, 0);
}

TEST(Script, KeyNamesGiveTheirCodes) {
    struct Case {
        const char* name;
        int code;
        int scanCode;
    };
    // A key has either a character code or a scan code, and the other is 0. A digit name means the
    // character, so "4" is '4' and not code 4; raw numbers need code: or scan:. The character '#'
    // is written code:35 because a bare # is refused as a key name.
    const std::vector<Case> cases = {
        {"a", 'a', 0},    {"A", 'A', 0},         {"+", '+', 0},       {"=", '=', 0},
        {"4", '4', 0},    {"~", '~', 0},         {"!", '!', 0},       {"Enter", 13, 0},
        {"Esc", 27, 0},   {"Space", 32, 0},      {"Backspace", 8, 0}, {"Tab", 9, 0},
        {"Up", 0, 72},    {"Left", 0, 75},       {"Right", 0, 77},    {"Down", 0, 80},
        {"Home", 0, 71},  {"End", 0, 79},        {"PgUp", 0, 73},     {"PgDn", 0, 81},
        {"Insert", 0, 82}, {"Delete", 0, 83},    {"F1", 0, 59},       {"F2", 0, 60},
        {"F9", 0, 67},    {"F10", 0, 68},        {"code:1", 1, 0},    {"code:35", '#', 0},
        {"code:255", 255, 0}, {"scan:75", 0, 75}, {"scan:1", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto commands = parseScript(std::string("key ") + c.name);
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0].keys.size(), 1u);
        EXPECT_EQ(commands[0].keys[0].code, c.code);
        EXPECT_EQ(commands[0].keys[0].scanCode, c.scanCode);
    }
}

TEST(Script, BadLinesAreNamed) {
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    // The texts holding a NUL are built with an explicit length, since a plain literal would end
    // at that byte. Bytes outside ASCII appear in messages as one '?' each, so the two bytes of
    // \xc3\xa9 give two. Some literals are split in two: "?" "?'" avoids forming a trigraph, and
    // "\xb0" "95" keeps the digits from being read as part of the hex escape.
    const std::vector<Case> cases = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"Key a", 1, "unknown command"},
        {"wait 1\n\nkey", 3, "at least one key"},
        {"key Foo", 1, "unknown key 'Foo'"},
        {"key enter", 1, "unknown key"},
        {"key ab", 1, "unknown key"},
        {"key a #", 1, "unknown key '#'"},
        {std::string("key a\0b", 7), 1, "a NUL byte"},
        {std::string("wait 5\n\0", 8), 2, "a NUL byte"},
        {"key F11", 1, "unknown key"},
        {"key \xc3\xa9", 1, "unknown key '?" "?'"},
        {"wait", 1, "one argument"},
        {"wait 1 2", 1, "one argument"},
        {"wait x", 1, "whole number"},
        {"wait -1", 1, "whole number"},
        {"wait +1", 1, "whole number"},
        {"wait 1.5", 1, "whole number"},
        {"wait 1000000000", 1, "whole number"},
        {"wait 99999999999999999999999", 1, "whole number"},
        {"untilkey 5", 1, "no argument"},
        {"shot", 1, "one argument"},
        {"shot a b", 1, "one argument"},
        {"shot ../escape", 1, "bad shot name"},
        {"shot a/b", 1, "bad shot name"},
        {"shot .hidden", 1, "bad shot name"},
        {"shot a\\b", 1, "bad shot name"},
        {"shot " + std::string(101, 'n'), 1, "bad shot name"},
        {"shot x\nwait 5\nshot x", 3, "used twice"},
        // Names are checked once the whole script is read: the first line at fault is still named.
        {"shot b\nshot a\nshot b\nshot a\nshot b", 3, "shot name 'b' used twice"},
        {"shot x\nshot x\njump", 2, "used twice"},
        {"shot x\njump\nshot x", 2, "unknown command"},
        {"  shot   sh\nshot sh", 2, "shot name 'sh' used twice"},
        {"computer 2", 1, "PLAYER LEVEL [SEED]"},
        {"computer 2 3 4 5", 1, "PLAYER LEVEL [SEED]"},
        {"computer 3 1", 1, "the player is 1 or 2"},
        {"computer 1 99", 1, "the level is 1 to "},
        {"computer 1 0", 1, "the level is 1 to "},
        {"computer 1 2 -1", 1, "the seed"},
        {"computer 1 2 4294967296", 1, "the seed"},
        {"computer 1 2 42\xb0" "95", 1, "not '42?95'"},
        {"untilkey\ncomputer 1 2", 2, "before every other command"},
        {"computer 1 2\ncomputer 1 3", 2, "player 1 chosen twice"},
        {"bot 2", 1, "bot takes PLAYER COMMAND"},
        {"bot 3 ./bot", 1, "bot takes PLAYER COMMAND"},
        {"computer 2 3\nbot 2 ./bot", 2, "bot: player 2 chosen twice"},
        {"wait 1\nbot 1 ./bot", 2, "bot comes before every other command"},
        {"# ZoltBikes 1.0 recording\nbot 1 ./bot\n", 2, "which a recording never does"},
        {"botkeys 2\nbotkey 5 a", 2, "a steering key of a player that botkeys names"},
        {"botkeys 2\nbotkey 5 Left", 2, "a steering key of a player that botkeys names"},
        {"botkey 5 4", 1, "a steering key of a player that botkeys names"},
        {"botkeys 2\nat 9\nbotkey 5 4", 3, "comes before the at"},
        {"botkeys 3", 1, "botkeys takes PLAYER"},
        {"key code:0", 1, "unknown key"},
        {"key code:256", 1, "unknown key"},
        {"key scan:", 1, "unknown key"},
        {"key code:+5", 1, "unknown key"},
        {"key Scan:5", 1, "unknown key"},
        {"at", 1, "needs a time"},
        {"at x a", 1, "at needs a time"},
        {"at 1. a", 1, "six decimals"},
        {"at .5 a", 1, "six decimals"},
        {"at -1", 1, "six decimals"},
        {"at 1.1234567", 1, "six decimals"},
        {"at 1000000000", 1, "six decimals"},
        {"at 1.5e3", 1, "six decimals"},
        {"at 5 Foo", 1, "unknown key 'Foo'"},
        {"at 7.25 a\nwait 3\nat 7.249999 b", 3, "at 7.249999 comes before the at 7.250000 of line 1"},
    };
    // A case passes only if the error carries the right line number, its text contains the
    // expected words, and it begins with that same line number. An accepted text is reported
    // without ending the loop, so the other cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseScript(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const platform::ScriptError& error) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        }
    }
}

TEST(Script, ComputerRidersComeFirst) {
    // The second seed is the largest that 32 bits hold; one more, 4294967296, is among the refused
    // lines above.
    const auto commands = parseScript("# who rides\ncomputer 2 4\ncomputer 1 1 4294967295\nuntilkey");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, CommandKind::computer);
    EXPECT_EQ(commands[0].computer.player, 2);
    EXPECT_EQ(commands[0].computer.choice.level, 4);
    EXPECT_EQ(commands[0].computer.choice.seed, 1u);  // the default
    EXPECT_EQ(commands[1].computer.player, 1);
    EXPECT_EQ(commands[1].computer.choice.level, 1);
    EXPECT_EQ(commands[1].computer.choice.seed, 4294967295u);
}

// A bot's command is the rest of its line; botkeys and botkey lines replay
// a bot's turns as computer keys at their times.
TEST(Script, BotsAndTheirReplayedTurns) {
    const auto commands = parseScript("bot 1 python3  my bot.py --fast\nbotkeys 2\nbotkey 12.5 6\nat 13\nbotkey 14 4\n");
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].kind, CommandKind::bot);
    EXPECT_EQ(commands[0].bot.player, 1);
    // The two spaces after python3 come back as one: the command is put together again from its
    // words, so runs of spaces are not kept.
    EXPECT_EQ(commands[0].bot.command, "python3 my bot.py --fast");
    EXPECT_EQ(commands[1].kind, CommandKind::botKeys);
    EXPECT_EQ(commands[1].bot.player, 2);
    EXPECT_EQ(commands[2].kind, CommandKind::botKey);
    // Script times are in milliseconds and the parsed ones in nanoseconds, so 12.5 becomes
    // 12'500'000.
    EXPECT_EQ(commands[2].at, 12'500'000);
    EXPECT_EQ(commands[2].keys[0].code, '6');
}

TEST(ComputerOption, PlayerLevelAndSeed) {
    struct Case {
        const char* text;
        int player, level;
        std::uint32_t seed;
        const char* fault;  // empty when accepted
    };
    // Parts left out take defaults: the level is defaultComputerLevel and the seed 1. An empty
    // part counts as left out, so "2::9" sets the seed and keeps the default level. In the refused
    // cases the numbers are placeholders that are not compared.
    const Case cases[] = {
        {"2", 2, defaultComputerLevel, 1, ""},
        {"1:5", 1, 5, 1, ""},
        {"2:1:77", 2, 1, 77, ""},
        {"2::9", 2, defaultComputerLevel, 9, ""},
        {"", 0, 0, 0, "the player is 1 or 2"},
        {"0", 0, 0, 0, "the player is 1 or 2"},
        {"both", 0, 0, 0, "the player is 1 or 2"},
        {"1:99", 0, 0, 0, "the level is 1 to "},
        {"1:x", 0, 0, 0, "the level is 1 to "},
        {"1:2:3:4", 0, 0, 0, "PLAYER[:LEVEL[:SEED]]"},
        {"1:2:seed", 0, 0, 0, "the seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string whyNot;
        const auto request = platform::parseComputerOption(c.text, whyNot);
        if (*c.fault != '\0') {
            EXPECT_FALSE(request);
            EXPECT_NE(whyNot.find(c.fault), std::string::npos) << whyNot;
            // A refused option has no value to look into, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(request) << whyNot;
        EXPECT_EQ(request->player, c.player);
        EXPECT_EQ(request->choice.level, c.level);
        EXPECT_EQ(request->choice.seed, c.seed);
    }
}

// A live host's riders without a seed get fresh ones; a given seed stays.
// Each match of a session then draws the next seed from the rider's own.
TEST(ComputerOption, FreshSeedsForEverySessionAndMatch) {
    std::string whyNot;
    std::vector<platform::ComputerRequest> requests{*platform::parseComputerOption("1:4:77", whyNot)};
    std::vector<std::uint32_t> seeds;
    for (int session = 0; session < 4; ++session) {
        // Keeps the rider with the given seed and drops the other, which is then parsed anew
        // without a seed. Otherwise it would enter the next session with the seed it had already
        // been given.
        requests.resize(1);
        requests.push_back(*platform::parseComputerOption("2:4", whyNot));
        platform::giveFreshSeeds(requests);
        EXPECT_EQ(requests[0].choice.seed, 77u);
        seeds.push_back(requests[1].choice.seed);
    }
    // std::unique removes only neighbouring duplicates, so the seeds are sorted first; it returns
    // the end when there are none.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end()) << "two sessions with one seed";

    platform::NullHost host;
    platform::startMachine(host);
    platform::chooseComputerRider(1, {4, 77});
    // Reading the seed also moves it on: the first call returns the chosen 77, and the next gives
    // another value. The result is therefore kept in a variable and not asked for twice.
    const std::uint32_t first = computerSeed(1);
    EXPECT_EQ(first, 77u);
    EXPECT_NE(computerSeed(1), first);
    // Starting the machine again and choosing the same rider takes the sequence back to its first
    // seed, even after two have been drawn.
    platform::startMachine(host);
    platform::chooseComputerRider(1, {4, 77});
    EXPECT_EQ(computerSeed(1), 77u) << "a replay starts from the same seed";
}

TEST(Script, AtLinesGiveExactTimesAndOptionalKeys) {
    // Two lines may give the same time, and a line without keys only marks a time. The last is the
    // largest time accepted, nine digits before the point and six after.
    const auto commands = parseScript("at 0\nat 12.000345 a Left\nat 12.000345 b\nat 999999999.999999\n");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, CommandKind::at);
    EXPECT_TRUE(commands[0].keys.empty());
    // Six decimals of a millisecond reach down to one nanosecond, so 12.000345 ms is 12'000'345 ns
    // with nothing rounded.
    EXPECT_EQ(commands[1].at, 12'000'345);
    ASSERT_EQ(commands[1].keys.size(), 2u);
    EXPECT_EQ(commands[1].keys[1].scanCode, 75);
    EXPECT_EQ(commands[3].at, 999'999'999'999'999);
    EXPECT_EQ(platform::script::atTime(12'000'345), "12.000345");
    // The decimals are filled with zeros to six places: 7 ns must read 0.000007, not 0.7.
    EXPECT_EQ(platform::script::atTime(7), "0.000007");
}

// Every keystroke a host can make is written by a name that reads back as it.
TEST(Script, KeyNamesReadBackAsTheirKeystrokes) {
    for (int code = 0; code < 256; ++code) {
        for (const int scanCode : {0, 1, 59, 75, 83, 255}) {
            // A nonzero code forces the scan code to 0, because a keystroke has only one of the
            // two. The inner loop thus matters only for code 0; for the others it repeats the same
            // key.
            const platform::Keystroke key{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code ? 0 : scanCode)};
            // With both codes 0 there is no key, and so no name for it.
            if (key.code == 0 && key.scanCode == 0) continue;
            const std::string name = platform::script::keyName(key);
            SCOPED_TRACE(name);
            const auto commands = parseScript("key " + name);
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].keys[0].code, key.code);
            EXPECT_EQ(commands[0].keys[0].scanCode, key.scanCode);
        }
    }
    // The space and '#' cannot stand for themselves in a script, since one separates words and the
    // other is refused as a key, so each is written by another name.
    EXPECT_EQ(platform::script::keyName({' ', 0}), "Space");
    EXPECT_EQ(platform::script::keyName({'#', 0}), "code:35");
}

TEST(Script, LongestNamesAndWaitsAreAccepted) {
    // These are the last accepted values: one millisecond more, 1000000000, or a name of 101
    // characters is refused in the bad lines above.
    EXPECT_EQ(parseScript("wait 999999999")[0].milliseconds, 999'999'999);
    EXPECT_EQ(parseScript("shot " + std::string(100, 'n'))[0].shotName.size(), 100u);
}

}  // namespace
