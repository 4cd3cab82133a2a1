// Parsing of the headless runner's key script.
#include "platform/headless/script.h"

#include <array>
#include <charconv>
#include <set>
#include <utility>

#include "platform/key_codes.h"

namespace platform::script {

namespace {

// Turns the text of a key script into a list of Command values, or throws a ScriptError that
// carries the number of the first offending line. parseScript cuts the text into lines and hands
// the words of one line at a time to parseCommand, which picks the argument rules by the first
// word. What a single line can't settle is checked back in parseScript against the commands
// already accepted: repeated shot names and the place of computer commands. Nothing is executed
// here, so a script with an error anywhere yields no commands at all.
struct NamedKey {
    std::string_view name;
    Keystroke key;
};

constexpr Keystroke twoCode(std::uint8_t scanCode) { return Keystroke{0, scanCode}; }

// Names match exactly, case included, so "enter" is unknown. An entry has either a character code
// or a 0 with a scan code, never both. The function keys count up from scan::f1: F10 is 59 + 9 =
// 68.
constexpr std::array<NamedKey, 25> namedKeys{{
    {"Enter", {enterKey, 0}},   {"Esc", {escapeKey, 0}},
    {"Space", {spaceKey, 0}},   {"Backspace", {backspaceKey, 0}},
    {"Tab", {tabKey, 0}},       {"Left", twoCode(scan::left)},
    {"Right", twoCode(scan::right)}, {"Up", twoCode(scan::up)},
    {"Down", twoCode(scan::down)},   {"Home", twoCode(scan::home)},
    {"End", twoCode(scan::end)},     {"PgUp", twoCode(scan::pageUp)},
    {"PgDn", twoCode(scan::pageDown)}, {"Insert", twoCode(scan::insert)},
    {"Delete", twoCode(scan::del)},  {"F1", twoCode(scan::f1)},
    {"F2", twoCode(scan::f1 + 1)},   {"F3", twoCode(scan::f1 + 2)},
    {"F4", twoCode(scan::f1 + 3)},   {"F5", twoCode(scan::f1 + 4)},
    {"F6", twoCode(scan::f1 + 5)},   {"F7", twoCode(scan::f1 + 6)},
    {"F8", twoCode(scan::f1 + 7)},   {"F9", twoCode(scan::f1 + 8)},
    {"F10", twoCode(scan::f1 + 9)},
}};

constexpr std::size_t maxShotNameLength = 100;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into the line, so they hold only as long as the script text does. Blanks in
// a row or at the end give no empty word, which lets callers read the first character of a word
// unchecked.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

std::string quoted(std::string_view word) {
    std::string text = "'";
    for (char c : word) {
        // A plain char may be signed; as an unsigned byte, whatever is outside printable ASCII
        // falls below 32 or above 126 and becomes '?'.
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 32 && byte < 127 ? c : '?';
    }
    return text + "'";
}

Keystroke parseKey(int line, std::string_view word) {
    // A lone printable character stands for itself. '#' is left out and ends in the unknown-key
    // error; a space has to be written Space, since blanks separate words.
    if (word.size() == 1 && word[0] > ' ' && word[0] < 127 && word[0] != '#') {
        return Keystroke{static_cast<std::uint8_t>(word[0]), 0};
    }
    for (const NamedKey& named : namedKeys) {
        if (named.name == word) return named.key;
    }
    throw ScriptError(line, "unknown key " + quoted(word));
}

std::int64_t parseMilliseconds(int line, std::string_view word) {
    std::int64_t ms = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), ms);
    // from_chars stops at the first character it can't use, so "12ms" gives 12 with end short of
    // the word's end and is refused. An overflowing number sets error, and the test for '-' also
    // refuses "-0", which would otherwise pass as 0.
    const bool whole = error == std::errc{} && end == word.data() + word.size() && word[0] != '-';
    if (!whole || ms > maxWaitMs) {
        throw ScriptError(line, "wait needs a whole number of milliseconds from 0 to " +
                                    std::to_string(maxWaitMs) + ", not " + quoted(word));
    }
    return ms;
}

void expectArguments(int line, const std::vector<std::string_view>& words, std::size_t count) {
    if (words.size() != count + 1) {
        throw ScriptError(line, std::string(words[0]) + " takes " +
                                    (count == 0 ? "no argument" : "one argument"));
    }
}

Command parseCommand(int line, const std::vector<std::string_view>& words) {
    Command command;
    command.line = line;
    const std::string_view verb = words[0];
    if (verb == "key") {
        if (words.size() < 2) throw ScriptError(line, "key needs at least one key");
        for (std::size_t i = 1; i < words.size(); ++i) command.keys.push_back(parseKey(line, words[i]));
    } else if (verb == "wait") {
        expectArguments(line, words, 1);
        command.kind = CommandKind::wait;
        command.milliseconds = parseMilliseconds(line, words[1]);
    } else if (verb == "untilkey") {
        expectArguments(line, words, 0);
        command.kind = CommandKind::untilKey;
    } else if (verb == "shot") {
        expectArguments(line, words, 1);
        if (!isValidShotName(words[1])) {
            throw ScriptError(line, "bad shot name " + quoted(words[1]) +
                                        ": use letters, digits, '-', '_' and '.', not first '.'");
        }
        command.kind = CommandKind::shot;
        command.shotName = words[1];
    } else if (verb == "computer") {
        if (words.size() != 3 && words.size() != 4) throw ScriptError(line, "computer takes PLAYER LEVEL [SEED]");
        std::string whyNot;
        const auto request = makeComputerRequest(words[1], words[2], words.size() == 4 ? words[3] : "", whyNot);
        if (!request) throw ScriptError(line, "computer: " + whyNot);
        command.kind = CommandKind::computer;
        command.computer = *request;
    } else {
        throw ScriptError(line, "unknown command " + quoted(verb));
    }
    return command;
}

// The riders are chosen before the program starts, so the choice must come
// before anything that happens while it runs.
void checkComputerPlace(const std::vector<Command>& before, const Command& command) {
    for (const Command& earlier : before) {
        // Once another kind of command has been accepted, every later computer line fails here.
        if (earlier.kind != CommandKind::computer) {
            throw ScriptError(command.line, "computer comes before every other command");
        }
        if (earlier.computer.player == command.computer.player) {
            throw ScriptError(command.line,
                              "computer: player " + std::to_string(command.computer.player) + " chosen twice");
        }
    }
}

}  // namespace

// Letters are ASCII only, whatever the locale. Slashes, colons and blanks fail, and the rule on
// the first '.' refuses "." and ".." as well.
bool isValidShotName(std::string_view name) {
    if (name.empty() || name.size() > maxShotNameLength || name[0] == '.') return false;
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

std::vector<Command> parseScript(std::string_view text) {
    std::vector<Command> commands;
    std::set<std::string, std::less<>> shotNames;
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so error messages give the line's
        // true place in the script.
        ++line;
        const std::size_t newline = text.find('\n');
        std::string_view lineText = text.substr(0, newline);
        // Scripts written on Windows end their lines with a carriage return.
        if (lineText.ends_with('\r')) lineText.remove_suffix(1);
        // A last line without a newline leaves text empty and ends the loop; a final newline
        // doesn't produce an extra line.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        const std::vector<std::string_view> words = splitWords(lineText);
        if (words.empty() || words[0][0] == '#') continue;
        Command command = parseCommand(line, words);
        if (command.kind == CommandKind::shot && !shotNames.insert(command.shotName).second) {
            throw ScriptError(line, "shot name " + quoted(command.shotName) + " used twice");
        }
        // Must run before the push_back, or the command would meet itself in the list and be
        // reported as chosen twice.
        if (command.kind == CommandKind::computer) checkComputerPlace(commands, command);
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace platform::script
