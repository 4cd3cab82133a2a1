// The headless runner's key script: text in, commands out. The text comes
// from outside, so parsing never trusts it and reports the line at fault.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/host.h"
#include "platform/scripts/bot_option.h"
#include "platform/scripts/computer_option.h"

namespace platform {

// A script that cannot run; `line` counts from 1 (0: not tied to a line).
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& message);
    int line;
};

}  // namespace platform

namespace platform::script {

enum class CommandKind { keys, wait, untilKey, shot, computer, at, bot, botKeys, botKey };

struct Command {
    CommandKind kind = CommandKind::keys;
    int line = 0;
    std::vector<Keystroke> keys;        // keys, at (may be none)
    std::int64_t milliseconds = 0;      // wait
    Nanoseconds at = 0;                 // at: virtual time since the start
    std::string shotName;               // shot
    ComputerRequest computer;           // computer
    BotRequest bot;                     // bot; botKeys: its player alone
};

// The longest `wait` one line may ask for, in ms (about 11.5 days).
constexpr std::int64_t maxWaitMs = 999'999'999;

// Scripts may add up long waits: `by` after `from`, saturating rather than
// overflowing.
Nanoseconds later(Nanoseconds from, Nanoseconds by);

// The command on `lineText`, line number `line`, or false for a blank or
// comment line; throws ScriptError when the line is bad on its own.
bool readLine(int line, std::string_view lineText, Command& command);

// The recorder's first line starts with this.
constexpr std::string_view recordingMark = "# ZoltBikes ";
// The one line that says where a recording cut short stops.
std::string cutShortText(int cutLine);

// Letters, digits, '-', '_' and '.', not starting with '.': a file name that
// stays inside the output directory.
bool isValidShotName(std::string_view name);

// The word a script names `key` by, one that parses back to it.
std::string keyName(Keystroke key);
// An `at` time: virtual milliseconds with six decimals, exact to the ns.
std::string atTime(Nanoseconds at);

}  // namespace platform::script
