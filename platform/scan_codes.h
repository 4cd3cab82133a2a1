// PC scan codes of the keys without a character: the second code they give
// after a 0. Both hosts map their keys onto these.
#pragma once

#include <cstdint>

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
