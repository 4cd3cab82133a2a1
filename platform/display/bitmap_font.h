// A small bitmap font of our own for the host's notice screens, where text
// must read at a glance: 5 columns by 8 rows per character (the last row
// for descenders), printable ASCII only.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int bitmapGlyphWidth = 5;
constexpr int bitmapGlyphHeight = 8;

// One byte per row, top first; bit 4 is the leftmost column. Characters
// outside printable ASCII have no rows (all zero).
const std::array<std::uint8_t, bitmapGlyphHeight>& bitmapGlyph(char c);

}  // namespace platform
