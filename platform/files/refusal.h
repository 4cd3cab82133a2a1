// The shape of every refusal of outside bytes (run-time files, the key map,
// scripts, options): the reason goes to `why` and the answer is false.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform {

inline bool refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

// An outside word in quotes, fit to print: bytes outside printable ASCII
// become '?', so a message can never carry control codes to a terminal, and
// a long word is cut, its length given, so a message stays one short line.
inline std::string quotedWord(std::string_view word) {
    constexpr std::size_t longestQuoted = 40;
    std::string text = "'";
    for (char c : word.substr(0, longestQuoted)) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 32 && byte < 127 ? c : '?';
    }
    if (word.size() <= longestQuoted) return text + "'";
    return text + "...' (" + std::to_string(word.size()) + " bytes)";
}

}  // namespace platform
