// Parsing of the headless runner's key script.
#include "platform/scripts/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "platform/files/refusal.h"
#include "platform/files/text_lines.h"
#include "platform/machine/key_codes.h"

namespace platform {

ScriptError::ScriptError(int lineNumber, const std::string& message)
    : std::runtime_error(lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + message : message),
      line(lineNumber) {}

}  // namespace platform

namespace platform::script {

namespace {

struct NamedKey {
    std::string_view name;
    Keystroke key;
};

constexpr Keystroke twoCode(std::uint8_t scanCode) { return Keystroke{0, scanCode}; }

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

bool isCharacterWord(char c) { return c > ' ' && c < 127 && c != '#'; }

// A whole decimal number from 1 to 255, or nothing.
std::optional<std::uint8_t> parseByte(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Any keystroke by number: code:N gives the code N, scan:N gives 0 and then N.
std::optional<Keystroke> parseNumberedKey(std::string_view word) {
    for (const bool twoCodes : {false, true}) {
        const std::string_view prefix = twoCodes ? "scan:" : "code:";
        if (!word.starts_with(prefix)) continue;
        const auto value = parseByte(word.substr(prefix.size()));
        if (!value) return std::nullopt;
        return twoCodes ? twoCode(*value) : Keystroke{*value, 0};
    }
    return std::nullopt;
}

Keystroke parseKey(int line, std::string_view word) {
    if (word.size() == 1 && isCharacterWord(word[0])) return Keystroke{static_cast<std::uint8_t>(word[0]), 0};
    for (const NamedKey& named : namedKeys) {
        if (named.name == word) return named.key;
    }
    if (const auto numbered = parseNumberedKey(word)) return *numbered;
    throw ScriptError(line, "unknown key " + quotedWord(word));
}

std::int64_t parseMilliseconds(int line, std::string_view word) {
    std::int64_t ms = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), ms);
    const bool whole = error == std::errc{} && end == word.data() + word.size() && word[0] != '-';
    if (!whole || ms > maxWaitMs) {
        throw ScriptError(line, "wait needs a whole number of milliseconds from 0 to " +
                                    std::to_string(maxWaitMs) + ", not " + quotedWord(word));
    }
    return ms;
}

void expectArguments(int line, const std::vector<std::string_view>& words, std::size_t count) {
    if (words.size() != count + 1) {
        throw ScriptError(line, std::string(words[0]) + " takes " +
                                    (count == 0 ? "no argument" : "one argument"));
    }
}

// Milliseconds with at most six decimals, to the nanosecond: "1234.5678".
Nanoseconds parseAtTime(int line, std::string_view word) {
    const std::size_t point = word.find('.');
    const std::string_view whole = word.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : word.substr(point + 1);
    const auto allDigits = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::int64_t ms = -1;
    const bool wholeOk = !whole.empty() && whole.size() <= 9 && allDigits(whole) &&
                         std::from_chars(whole.data(), whole.data() + whole.size(), ms).ec == std::errc{};
    const bool fractionOk = (point == std::string_view::npos || !fraction.empty()) && fraction.size() <= 6 &&
                            allDigits(fraction);
    if (!wholeOk || !fractionOk) {
        throw ScriptError(line, "at needs a time in milliseconds from 0 to " + std::to_string(maxWaitMs) +
                                    " with at most six decimals, not " + quotedWord(word));
    }
    std::int64_t ns = 0;
    for (std::size_t i = 0; i < 6; ++i) ns = ns * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return ms * 1'000'000 + ns;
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
    } else if (verb == "at") {
        if (words.size() < 2) throw ScriptError(line, "at needs a time");
        command.kind = CommandKind::at;
        command.at = parseAtTime(line, words[1]);
        for (std::size_t i = 2; i < words.size(); ++i) command.keys.push_back(parseKey(line, words[i]));
    } else if (verb == "untilkey") {
        expectArguments(line, words, 0);
        command.kind = CommandKind::untilKey;
    } else if (verb == "shot") {
        expectArguments(line, words, 1);
        if (!isValidShotName(words[1])) {
            throw ScriptError(line, "bad shot name " + quotedWord(words[1]) +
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
    } else if (verb == "botkeys") {
        expectArguments(line, words, 1);
        if (words[1] != "1" && words[1] != "2") throw ScriptError(line, "botkeys takes PLAYER, 1 or 2");
        command.kind = CommandKind::botKeys;
        command.bot.player = words[1][0] - '0';
    } else if (verb == "botkey") {
        expectArguments(line, words, 2);
        command.kind = CommandKind::botKey;
        command.at = parseAtTime(line, words[1]);
        command.keys.push_back(parseKey(line, words[2]));
    } else if (verb == "bot") {
        if (words.size() < 3 || (words[1] != "1" && words[1] != "2")) {
            throw ScriptError(line, "bot takes PLAYER COMMAND, the player 1 or 2");
        }
        command.kind = CommandKind::bot;
        command.bot.player = words[1][0] - '0';
        for (std::size_t i = 2; i < words.size(); ++i) command.bot.command += (i > 2 ? " " : "") + std::string(words[i]);
    } else {
        throw ScriptError(line, "unknown command " + quotedWord(verb));
    }
    return command;
}

bool choosesRider(const Command& command) {
    return command.kind == CommandKind::computer || command.kind == CommandKind::bot ||
           command.kind == CommandKind::botKeys;
}

int riderPlayer(const Command& command) {
    return command.kind == CommandKind::computer ? command.computer.player : command.bot.player;
}

// The riders are chosen before the program starts, so the choice must come
// before anything that happens while it runs.
void checkRiderPlace(const std::vector<Command>& before, const Command& command) {
    const char* verb = command.kind == CommandKind::computer ? "computer"
                       : command.kind == CommandKind::bot    ? "bot"
                                                             : "botkeys";
    for (const Command& earlier : before) {
        if (!choosesRider(earlier)) {
            throw ScriptError(command.line, std::string(verb) + " comes before every other command");
        }
        if (riderPlayer(earlier) == riderPlayer(command)) {
            throw ScriptError(command.line,
                              std::string(verb) + ": player " + std::to_string(riderPlayer(command)) + " chosen twice");
        }
    }
}

}  // namespace

bool isValidShotName(std::string_view name) {
    if (name.empty() || name.size() > maxShotNameLength || name[0] == '.') return false;
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

std::string keyName(Keystroke key) {
    for (const NamedKey& named : namedKeys) {
        if (named.key.code == key.code && named.key.scanCode == key.scanCode) return std::string(named.name);
    }
    if (key.code == 0) return "scan:" + std::to_string(key.scanCode);
    if (isCharacterWord(static_cast<char>(key.code))) return std::string(1, static_cast<char>(key.code));
    return "code:" + std::to_string(key.code);
}

Nanoseconds later(Nanoseconds from, Nanoseconds by) {
    constexpr Nanoseconds latest = std::numeric_limits<Nanoseconds>::max() / 2;
    return by >= latest - from ? latest : from + by;
}

std::string atTime(Nanoseconds at) {
    std::string fraction = std::to_string(at % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return std::to_string(at / 1'000'000) + "." + fraction;
}

std::string cutShortText(int cutLine) {
    return "line " + std::to_string(cutLine) + " is cut short (the recording stopped while it was written): playing up to line " +
           std::to_string(cutLine - 1);
}

std::vector<Command> parseScript(std::string_view text, int* cutLine) {
    std::vector<Command> commands;
    std::set<std::string, std::less<>> shotNames;
    Nanoseconds lastAt = 0;
    int lastAtLine = 0;
    bool replayedBot[3] = {false, false, false};
    TextLines lines(text);
    const bool recording = text.substr(text.starts_with("\xEF\xBB\xBF") ? 3 : 0).starts_with(recordingMark);
    for (std::string_view lineText; lines.next(lineText);) {
        const int line = lines.number();
        if (recording && !lines.whole()) {
            if (cutLine) *cutLine = line;
            break;
        }
        if (holdsNul(lineText)) throw ScriptError(line, "a NUL byte, which no script holds");
        const std::vector<std::string_view> words = splitWords(lineText);
        if (words.empty() || words[0][0] == '#') continue;
        Command command = parseCommand(line, words);
        if (recording && command.kind == CommandKind::bot) {
            throw ScriptError(line, "bot starts a program, which a recording never does");
        }
        if (command.kind == CommandKind::shot && !shotNames.insert(command.shotName).second) {
            throw ScriptError(line, "shot name " + quotedWord(command.shotName) + " used twice");
        }
        if (choosesRider(command)) checkRiderPlace(commands, command);
        if (command.kind == CommandKind::botKeys) replayedBot[command.bot.player] = true;
        if (command.kind == CommandKind::botKey) {
            const SteeringKey* steering = steeringKeyOfCode(command.keys[0].code);
            if (command.keys[0].scanCode != 0 || !steering || !replayedBot[steering->player]) {
                throw ScriptError(line, "botkey takes a steering key of a player that botkeys names");
            }
        }
        if (command.kind == CommandKind::at || command.kind == CommandKind::botKey) {
            if (command.at < lastAt) {
                throw ScriptError(line, "at " + atTime(command.at) + " comes before the at " + atTime(lastAt) +
                                            " of line " + std::to_string(lastAtLine));
            }
            lastAt = command.at;
            lastAtLine = line;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace platform::script
