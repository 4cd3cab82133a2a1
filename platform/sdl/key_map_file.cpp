// Reading the key map file.
#include "platform/sdl/key_map_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/files/refusal.h"
#include "platform/files/text_lines.h"
#include "platform/files/user_folders.h"
#include "platform/files/whole_file.h"
#include "platform/input/steering_keys.h"

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, Keystroke>, 4> actions{{
    {"player1.left", steeringKeystroke(1, SteeringSide::left)},
    {"player1.right", steeringKeystroke(1, SteeringSide::right)},
    {"player2.left", steeringKeystroke(2, SteeringSide::left)},
    {"player2.right", steeringKeystroke(2, SteeringSide::right)},
}};

// The carriage return counts as blank so that a file with CRLF line ends parses alike. For two
// spaces, Q, a space and a return, first and last are both 2 and the length is 1. A wholly blank
// text returns early, since substr would throw on npos.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One non-blank, non-comment line into `entry`; false with the reason.
bool parseLine(std::string_view line, const KeyMap& map, KeyMap::Entry& entry, std::string& why) {
    // The split is at the first equals sign, so the key may be that sign itself: "player1.left =
    // =" gives the key name "=".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return refuse(why, "expected ACTION = KEY");
    const std::string_view action = trimmed(line.substr(0, equals));
    const std::string keyName(trimmed(line.substr(equals + 1)));
    const auto* known = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.first == action; });
    if (known == actions.end()) {
        return refuse(why, "unknown action " + quotedWord(action) +
                               " (player1.left, player1.right, player2.left or player2.right)");
    }
    entry.key = SDL_GetScancodeFromName(keyName.c_str());
    if (entry.key == SDL_SCANCODE_UNKNOWN) return refuse(why, "unknown key " + quotedWord(keyName));
    // `map` holds the lines accepted so far. Only a key may not come twice; one action may have
    // several keys, each on its own line.
    if (map.find(entry.key)) return refuse(why, "key " + quotedWord(keyName) + " is mapped twice");
    entry.stroke = known->second;
    return true;
}

}  // namespace

std::optional<Keystroke> KeyMap::find(SDL_Scancode key) const {
    for (const Entry& entry : entries) {
        if (entry.key == key) return entry.stroke;
    }
    return std::nullopt;
}

bool parseKeyMap(std::string_view text, KeyMap& map, std::string& why) {
    KeyMap parsed;
    TextLines lines(text);
    for (std::string_view whole; lines.next(whole);) {
        const std::string_view line = trimmed(whole);
        KeyMap::Entry entry;
        // The untrimmed line is tested before comments are skipped, so a NUL is refused there too.
        // In a key name it would end the C string given to SDL early, and the rest would go
        // unnoticed.
        if (holdsNul(whole)) {
            why = "line " + std::to_string(lines.number()) + ": a NUL byte, which no key map holds";
            return false;
        }
        if (line.empty() || line.front() == '#') continue;
        if (!parseLine(line, parsed, entry, why)) {
            why = "line " + std::to_string(lines.number()) + ": " + why;
            return false;
        }
        parsed.entries.push_back(entry);
    }
    // The caller's map changes only when every line has passed. loadKeyMap relies on this to
    // return an empty map after a bad line, not the half read before it.
    map = std::move(parsed);
    return true;
}

std::string keyMapPath() {
    const std::filesystem::path config = userFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? std::string() : (config / "zoltbikes" / "keys.conf").string();
}

KeyMap loadKeyMap(const std::string& path) {
    // No file is the usual case: the usual keys, without a word.
    std::error_code absent;
    // The link itself is looked at, not its target, so a dangling link goes on to the read instead
    // of passing for no file. The empty path keyMapPath gives without a configuration folder
    // counts as no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, absent))) return {};
    std::string why;
    const std::optional<std::string> text = readBoundedFile(path, maxKeyMapBytes, why);
    KeyMap map;
    if (!text) {
        std::cerr << "zoltbikes: cannot read the key map " << why << "; keeping the usual keys\n";
    } else if (!parseKeyMap(*text, map, why)) {
        std::cerr << "zoltbikes: " << path << ": " << why << "; keeping the usual keys\n";
    }
    return map;
}

}  // namespace platform
