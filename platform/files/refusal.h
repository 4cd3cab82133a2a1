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
// become '?', so a message can never carry control codes to a terminal.
inline std::string quotedWord(std::string_view word) {
    std::string text = "'";
    for (char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 32 && byte < 127 ? c : '?';
    }
    return text + "'";
}

}  // namespace platform
