// Stroked fonts: glyphs as pen strokes in font units, drawn as clipped
// one-pixel lines at any horizontal and vertical scale.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/raster/raster.h"

namespace platform {

// A glyph point in font units, y down with the baseline at 0; a point with
// x == penUp ends the current stroke.
struct StrokePoint {
    std::int8_t x = 0;
    std::int8_t y = 0;
};
constexpr std::int8_t penUp = -128;

// A glyph's strokes are points[first .. first + count); it occupies the
// columns left..right, so it advances the pen by right - left.
struct GlyphShape {
    std::int8_t left = 0;
    std::int8_t right = 0;
    std::uint16_t first = 0;
    std::uint16_t count = 0;
};

struct StrokeFont {
    std::uint8_t firstChar = 32;
    std::vector<GlyphShape> glyphs;
    std::vector<StrokePoint> points;
    int ascent = 1;   // capital height above the baseline, font units
    int descent = 0;  // lowest descender below it
    // Pixels per font unit at the design size (text size 4).
    int scaleNum = 1;
    int scaleDen = 1;
};

// Our own small font, used when the font file cannot be loaded.
const StrokeFont& builtinFont();

// Pixels per font unit on each axis.
struct TextScale {
    double x = 1;
    double y = 1;
};
// Horizontal: 0 left of x, 1 centred on x, 2 right of x. Vertical: 0 baseline
// at y, 1 centred on y (between baseline and capital height), 2 top at y.
struct Justify {
    int horizontal = 0;
    int vertical = 2;
};

// The advance of a text in font units; characters the font lacks count 0.
int textWidthUnits(const StrokeFont& font, std::string_view text);
// Strokes the text in one colour; returns the pixels written.
std::int64_t drawText(const raster::Canvas& canvas, std::uint8_t colour, const StrokeFont& font,
                      TextScale scale, Justify justify, raster::Point at, std::string_view text);

}  // namespace platform
