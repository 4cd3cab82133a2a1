// Unsigned 16-bit numbers as the screens show them: plain decimal, no
// leading zeros, spaces or sign.
#pragma once

#include <cstdint>

struct DecimalText {
    char digits[6];  // up to "65535" and its terminator
};

DecimalText DecimalOf(std::uint16_t value);
