// Fuzzes the runner's script parser: any text is refused with a ScriptError
// naming a line in plain printable text, or parsed into commands that keep
// the script's promises.
#include <algorithm>
#include <set>
#include <string>

#include "platform/files/text_lines.h"
#include "platform/scripts/script_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Walks the commands once, carrying the last line, the last time and the shot names seen so far.
// `lines` is the caller's own count of the text's lines, the upper bound for every line number.
void CheckCommands(const std::vector<platform::script::Command>& commands, int lines) {
    using platform::script::CommandKind;
    std::set<std::string> shots;
    // Starting from 0 makes the first command's line at least 1; the strict comparison refuses two
    // commands with the same line.
    int previousLine = 0;
    platform::Nanoseconds previousAt = 0;
    for (const platform::script::Command& c : commands) {
        fuzz::Require(c.line > previousLine && c.line <= lines, "commands come one per line, in order");
        previousLine = c.line;
        switch (c.kind) {
        case CommandKind::keys: fuzz::Require(!c.keys.empty(), "a key command has keys"); break;
        case CommandKind::wait:
            fuzz::Require(c.milliseconds >= 0 && c.milliseconds <= platform::script::maxWaitMs,
                          "a wait is in range");
            break;
        case CommandKind::shot:
            fuzz::Require(platform::script::isValidShotName(c.shotName), "a shot name is valid");
            fuzz::Require(shots.insert(c.shotName).second, "shot names are unique");
            break;
        case CommandKind::at:
        case CommandKind::botKey:
            // Both timed kinds share the check below; for `at` the first operand is true, so the
            // key count binds only a botKey.
            fuzz::Require(c.kind == CommandKind::at || c.keys.size() == 1, "a bot's key is one key");
            // Both kinds share `previousAt`, so they are ordered together, and equal times pass.
            // The bound is exclusive, in nanoseconds: with a maxWaitMs of 10, 10'999'999 would
            // pass and 11'000'000 fail.
            fuzz::Require(c.at >= previousAt && c.at < (platform::script::maxWaitMs + 1) * 1'000'000,
                          "at times are in range and never go back");
            previousAt = c.at;
            break;
        case CommandKind::computer:
            fuzz::Require(c.computer.player == 1 || c.computer.player == 2, "a computer rides player 1 or 2");
            break;
        case CommandKind::bot:
            fuzz::Require(c.bot.player == 1 || c.bot.player == 2, "a bot rides player 1 or 2");
            fuzz::Require(!c.bot.command.empty(), "a bot has a command");
            break;
        case CommandKind::botKeys:
            fuzz::Require(c.bot.player == 1 || c.bot.player == 2, "a replayed bot rides player 1 or 2");
            break;
        case CommandKind::untilKey: break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Lines end at LF, CR LF or a lone CR.
    platform::TextLines reader(text);
    // The body is empty because only the reader's final line number is wanted.
    for (std::string_view line; reader.next(line);) {
    }
    const int lines = std::max(1, reader.number());
    try {
        // Require aborts instead of throwing, so a failed check here cannot be caught below as a
        // refusal.
        CheckCommands(platform::script::parseScript(text), lines);
    } catch (const platform::ScriptError& error) {
        fuzz::Require(error.line >= 1 && error.line <= lines, "an error names a line of the script");
        const std::string_view message = error.what();
        fuzz::Require(std::all_of(message.begin(), message.end(), [](char c) { return c >= ' ' && c < 127; }),
                      "an error message prints no control or foreign bytes");
    }
    return 0;
}
