// The codes a keystroke gives readKeyCode: the character codes of the keys
// that have names, and the second codes, after a 0, of the keys without a
// character. The game tests them and both hosts map their keys onto them.
#pragma once

#include <cstdint>

constexpr std::uint8_t backspaceKey = 8;
constexpr std::uint8_t tabKey = 9;
constexpr std::uint8_t enterKey = 13;
constexpr std::uint8_t escapeKey = 27;
constexpr std::uint8_t spaceKey = 32;

namespace platform::scan {

constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;

}  // namespace platform::scan
