// Parsing of the headless runner's key script.
#include "platform/scripts/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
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

// parseKey searches these by name and keyName by key, so one table serves both directions.
struct NamedKey {
    std::string_view name;
    Keystroke key;
};

// A key without a character of its own: code 0 first, then the scan code that tells which key it
// is.
constexpr Keystroke twoCode(std::uint8_t scanCode) { return Keystroke{0, scanCode}; }

// Names are matched with their exact case. The function keys count up from scan::f1, so F10 is f1
// + 9. The array size must follow the number of entries: a spare one would be an entry with an
// empty name.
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

// A line's words one at a time: a line of millions of keys is never held
// as a list of its words.
class Words {
public:
    explicit Words(std::string_view line) : rest(line) {}
    // Gives a view into the line, not a copy, so the line's text must outlive the word. From " key
    // a" the calls give "key", then "a", then false with an empty word.
    bool next(std::string_view& word) {
        std::size_t at = 0;
        while (at < rest.size() && isBlank(rest[at])) ++at;
        const std::size_t start = at;
        while (at < rest.size() && !isBlank(rest[at])) ++at;
        word = rest.substr(start, at - start);
        rest.remove_prefix(at);
        return !word.empty();
    }
    // An empty result means that no word is left, which lets callers read an optional argument
    // without counting first.
    std::string_view next() {
        std::string_view word;
        next(word);
        return word;
    }
    // Counts on a copy, so the words are still there to be taken afterwards.
    std::size_t countLeft() const {
        Words copy = *this;
        std::size_t count = 0;
        for (std::string_view word; copy.next(word);) ++count;
        return count;
    }

private:
    std::string_view rest;
};

// Printable ASCII that can stand as a word by itself. Space separates words and '#' is left out,
// so both are written another way: "Space" and "code:35".
bool isCharacterWord(char c) { return c > ' ' && c < 127 && c != '#'; }

// A whole decimal number from 1 to 255, or nothing.
std::optional<std::uint8_t> parseByte(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing text such as "12x". A sign fails too, since from_chars takes
    // none for an unsigned value. Zero is refused because a code of 0 announces a scan code.
    if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Any keystroke by number: code:N gives the code N, scan:N gives 0 and then N.
std::optional<Keystroke> parseNumberedKey(std::string_view word) {
    // "code:65" gives {65, 0} and "scan:65" gives {0, 65}. A known prefix with a bad number ends
    // the search at once.
    for (const bool twoCodes : {false, true}) {
        const std::string_view prefix = twoCodes ? "scan:" : "code:";
        if (!word.starts_with(prefix)) continue;
        const auto value = parseByte(word.substr(prefix.size()));
        if (!value) return std::nullopt;
        return twoCodes ? twoCode(*value) : Keystroke{*value, 0};
    }
    return std::nullopt;
}

// A single character is tried first, so "5" is the key that types 5. The table's names are all
// longer than one character and cannot clash with it.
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
    // The sign is checked apart because "-0" would parse as 0. An empty word already fails in
    // from_chars, so word[0] is not read for it.
    const bool whole = error == std::errc{} && end == word.data() + word.size() && word[0] != '-';
    if (!whole || ms > maxWaitMs) {
        throw ScriptError(line, "wait needs a whole number of milliseconds from 0 to " +
                                    std::to_string(maxWaitMs) + ", not " + quotedWord(word));
    }
    return ms;
}

// `count` indexes the array of phrases below, so it must be from 0 to 2.
void expectArguments(int line, std::string_view verb, std::size_t given, std::size_t count) {
    if (given != count) {
        const char* arguments[] = {"no argument", "one argument", "two arguments"};
        throw ScriptError(line, std::string(verb) + " takes " + arguments[count]);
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
    // Nine digits at most means the value cannot pass 999'999'999, which is maxWaitMs, so no
    // separate range check is needed.
    const bool wholeOk = !whole.empty() && whole.size() <= 9 && allDigits(whole) &&
                         std::from_chars(whole.data(), whole.data() + whole.size(), ms).ec == std::errc{};
    // The decimals may be left out, but not after a point: "12" is accepted and "12." is refused.
    const bool fractionOk = (point == std::string_view::npos || !fraction.empty()) && fraction.size() <= 6 &&
                            allDigits(fraction);
    if (!wholeOk || !fractionOk) {
        throw ScriptError(line, "at needs a time in milliseconds from 0 to " + std::to_string(maxWaitMs) +
                                    " with at most six decimals, not " + quotedWord(word));
    }
    std::int64_t ns = 0;
    // Missing decimals count as zeros. For "1234.5678" the loop makes 567'800, and the result is
    // 1'234'567'800 ns. Integer arithmetic keeps it exact.
    for (std::size_t i = 0; i < 6; ++i) ns = ns * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return ms * 1'000'000 + ns;
}

// `verb` is the line's first word; `words` gives the rest.
Command parseCommand(int line, std::string_view verb, Words words) {
    Command command;
    command.line = line;
    // Counted before any word is taken, so each branch can check the number of arguments first.
    // `words` is this function's own copy.
    const std::size_t given = words.countLeft();
    const auto takeKeys = [&] {
        for (std::string_view word; words.next(word);) command.keys.push_back(parseKey(line, word));
    };
    if (verb == "key") {
        if (given == 0) throw ScriptError(line, "key needs at least one key");
        // The exact count is known, so a very long line does not make the list grow, and copy
        // itself, again and again.
        command.keys.reserve(given);
        takeKeys();
    } else if (verb == "wait") {
        expectArguments(line, verb, given, 1);
        command.kind = CommandKind::wait;
        command.milliseconds = parseMilliseconds(line, words.next());
    } else if (verb == "at") {
        if (given == 0) throw ScriptError(line, "at needs a time");
        command.kind = CommandKind::at;
        command.at = parseAtTime(line, words.next());
        // The first argument is the time and the rest are keys. With none, the line is a bare time
        // mark, like those the recorder writes.
        command.keys.reserve(given - 1);
        takeKeys();
    } else if (verb == "untilkey") {
        expectArguments(line, verb, given, 0);
        command.kind = CommandKind::untilKey;
    } else if (verb == "shot") {
        expectArguments(line, verb, given, 1);
        const std::string_view name = words.next();
        if (!isValidShotName(name)) {
            throw ScriptError(line, "bad shot name " + quotedWord(name) +
                                        ": use letters, digits, '-', '_' and '.', not first '.'");
        }
        command.kind = CommandKind::shot;
        command.shotName = name;
    } else if (verb == "computer") {
        if (given != 2 && given != 3) throw ScriptError(line, "computer takes PLAYER LEVEL [SEED]");
        std::string whyNot;
        // Each word is taken in its own statement because the order in which a call's arguments
        // are evaluated is not fixed. Without a seed, the third word is empty.
        const std::string_view player = words.next();
        const std::string_view level = words.next();
        const auto request = makeComputerRequest(player, level, words.next(), whyNot);
        if (!request) throw ScriptError(line, "computer: " + whyNot);
        command.kind = CommandKind::computer;
        command.computer = *request;
    } else if (verb == "botkeys") {
        expectArguments(line, verb, given, 1);
        const std::string_view player = words.next();
        if (player != "1" && player != "2") throw ScriptError(line, "botkeys takes PLAYER, 1 or 2");
        command.kind = CommandKind::botKeys;
        // The check above leaves '1' or '2', so the digit gives 1 or 2. ScriptCheck indexes its
        // arrays with this number.
        command.bot.player = player[0] - '0';
    } else if (verb == "botkey") {
        expectArguments(line, verb, given, 2);
        command.kind = CommandKind::botKey;
        command.at = parseAtTime(line, words.next());
        command.keys.push_back(parseKey(line, words.next()));
    } else if (verb == "bot") {
        const std::string_view player = words.next();
        // `player` is empty when nothing follows the verb, and the count then refuses the line.
        if (given < 2 || (player != "1" && player != "2")) {
            throw ScriptError(line, "bot takes PLAYER COMMAND, the player 1 or 2");
        }
        command.kind = CommandKind::bot;
        command.bot.player = player[0] - '0';
        // The command's words are joined by one space whatever stood between them: "bot 1 run
        // fast" gives "run fast".
        for (std::string_view word; words.next(word);) {
            if (!command.bot.command.empty()) command.bot.command += ' ';
            command.bot.command += word;
        }
    } else {
        throw ScriptError(line, "unknown command " + quotedWord(verb));
    }
    return command;
}


}  // namespace

bool isValidShotName(std::string_view name) {
    // Refusing a leading '.' also rules out "." and "..", and '/' is not among the characters
    // accepted below.
    if (name.empty() || name.size() > maxShotNameLength || name[0] == '.') return false;
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

// The table comes first, so keys such as Enter get their names. After it, {0, N} becomes "scan:N",
// a printable character stands for itself, and what remains becomes "code:N".
std::string keyName(Keystroke key) {
    for (const NamedKey& named : namedKeys) {
        if (named.key.code == key.code && named.key.scanCode == key.scanCode) return std::string(named.name);
    }
    if (key.code == 0) return "scan:" + std::to_string(key.scanCode);
    // For codes above 127 the cast may give a negative char. isCharacterWord is false for it
    // whether char is signed or not, so such codes are written by number.
    if (isCharacterWord(static_cast<char>(key.code))) return std::string(1, static_cast<char>(key.code));
    return "code:" + std::to_string(key.code);
}

Nanoseconds later(Nanoseconds from, Nanoseconds by) {
    constexpr Nanoseconds latest = std::numeric_limits<Nanoseconds>::max() / 2;
    // Comparing with the room left avoids an addition that could overflow. With `from` 5 below
    // `latest` and `by` 10, the result is `latest`. `from` must not be negative.
    return by >= latest - from ? latest : from + by;
}

std::string atTime(Nanoseconds at) {
    // `at` must not be negative. For 1'000'005 the remainder is "5", padded to "000005", which
    // gives "1.000005". Without the zeros it would read back as half a millisecond.
    std::string fraction = std::to_string(at % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return std::to_string(at / 1'000'000) + "." + fraction;
}

std::string cutShortText(int cutLine) {
    return "line " + std::to_string(cutLine) + " is cut short (the recording stopped while it was written): playing up to line " +
           std::to_string(cutLine - 1);
}

bool readLine(int line, std::string_view lineText, Command& command) {
    // Checked before comments are skipped, so a NUL inside a comment is refused as well.
    if (holdsNul(lineText)) throw ScriptError(line, "a NUL byte, which no script holds");
    Words words(lineText);
    const std::string_view verb = words.next();
    // A '#' starts a comment only in the first word. Further along, as in "key a #b", it is part
    // of a word and is refused as an unknown key. `command` is left untouched here.
    if (verb.empty() || verb[0] == '#') return false;
    command = parseCommand(line, verb, words);
    return true;
}

}  // namespace platform::script
