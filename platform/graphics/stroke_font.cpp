// Laying out and stroking text. Pen positions are kept in whole font units
// and each point is rounded once, so glyphs never drift apart.
#include "platform/graphics/stroke_font.h"

#include <cmath>

namespace platform {

namespace {

const GlyphShape* glyphFor(const StrokeFont& font, char c) {
    // The cast keeps bytes above 127 from turning negative where char is signed. With firstChar
    // 32, 'A' (65) has index 33.
    const int index = static_cast<unsigned char>(c) - font.firstChar;
    if (index < 0 || index >= static_cast<int>(font.glyphs.size())) return nullptr;
    return &font.glyphs[static_cast<std::size_t>(index)];
}

// Halves always go up, on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Rounding away from
// zero would shift strokes that cross the screen's edge.
raster::Coord roundToPixel(double v) { return static_cast<raster::Coord>(std::floor(v + 0.5)); }

// Where the text's pen starts (left edge, baseline), in pixels.
struct Origin {
    double x, y;
};

Origin textOrigin(const StrokeFont& font, TextScale scale, Justify justify, raster::Point at,
                  std::string_view text) {
    // Uses the same advances as drawText, so centred and right-aligned text ends where the
    // measurement says.
    const double width = textWidthUnits(font, text) * scale.x;
    const double height = font.ascent * scale.y;
    const double x = double(at.x) - (justify.horizontal == 1   ? width / 2
                                     : justify.horizontal == 2 ? width
                                                               : 0);
    // y grows downwards and the origin is the baseline, so top alignment moves it down by the
    // capital height: y = 100 with a height of 20 puts the baseline at 120.
    const double y = double(at.y) + (justify.vertical == 1   ? height / 2
                                     : justify.vertical == 2 ? height
                                                             : 0);
    return {x, y};
}

std::int64_t drawGlyph(const raster::Canvas& canvas, std::uint8_t colour, const StrokeFont& font,
                       const GlyphShape& glyph, TextScale scale, Origin origin, int penUnits) {
    std::int64_t written = 0;
    raster::Point previous{};
    bool penDown = false;
    for (int i = 0; i < glyph.count; ++i) {
        const StrokePoint p = font.points[glyph.first + static_cast<std::size_t>(i)];
        if (p.x == penUp) {
            penDown = false;
            continue;
        }
        // Subtracting left puts the glyph's first column at the pen. With the pen at 7, p.x 3,
        // left 0 and scale 1.5, the offset is 10 * 1.5 = 15 pixels.
        const raster::Point here{roundToPixel(origin.x + (penUnits + p.x - glyph.left) * scale.x),
                                 roundToPixel(origin.y + p.y * scale.y)};
        // The first point after a lift only places the pen, so a stroke of a single point draws
        // nothing.
        if (penDown) written += raster::drawLine(canvas, colour, previous, here);
        previous = here;
        penDown = true;
    }
    return written;
}

}  // namespace

int textWidthUnits(const StrokeFont& font, std::string_view text) {
    int units = 0;
    for (char c : text) {
        if (const GlyphShape* glyph = glyphFor(font, c)) units += glyph->right - glyph->left;
    }
    return units;
}

std::int64_t drawText(const raster::Canvas& canvas, std::uint8_t colour, const StrokeFont& font,
                      TextScale scale, Justify justify, raster::Point at, std::string_view text) {
    const Origin origin = textOrigin(font, scale, justify, at, text);
    std::int64_t written = 0;
    int penUnits = 0;
    for (char c : text) {
        const GlyphShape* glyph = glyphFor(font, c);
        // No advance either, which matches textWidthUnits.
        if (!glyph) continue;
        written += drawGlyph(canvas, colour, font, *glyph, scale, origin, penUnits);
        penUnits += glyph->right - glyph->left;
    }
    return written;
}

}  // namespace platform
