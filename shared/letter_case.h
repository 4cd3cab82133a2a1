// The upper-casing the game tests its letter keys with.
#pragma once

#include <cstdint>

// Only a-z change; every other code, the second codes of extended keys
// included, stays as it is.
inline std::uint8_t UpperCase(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}
