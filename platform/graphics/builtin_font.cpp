// Our own fallback font, for when the font file cannot be loaded: every
// glyph is a set of straight segments on a 3x3 grid of nodes, like a
// sixteen-segment display, with lower case drawn as capitals.
#include <array>
#include <cctype>
#include <string_view>

#include "platform/graphics/stroke_font.h"

namespace platform {

namespace {

struct Segment {
    StrokePoint from, to;
};

// Segment letters; nodes at x 0, 6, 12 and y -20 (top), -10, 0 (baseline).
constexpr std::array<Segment, 20> segments{{
    {{0, -20}, {6, -20}},   // A top left
    {{6, -20}, {12, -20}},  // B top right
    {{12, -20}, {12, -10}}, // C right upper
    {{12, -10}, {12, 0}},   // D right lower
    {{12, 0}, {6, 0}},      // E bottom right
    {{6, 0}, {0, 0}},       // F bottom left
    {{0, 0}, {0, -10}},     // G left lower
    {{0, -10}, {0, -20}},   // H left upper
    {{0, -10}, {6, -10}},   // I middle left
    {{6, -10}, {12, -10}},  // J middle right
    {{0, -20}, {6, -10}},   // K diagonal upper left
    {{6, -20}, {6, -10}},   // L centre upper
    {{12, -20}, {6, -10}},  // M diagonal upper right
    {{6, -10}, {12, 0}},    // N diagonal lower right
    {{6, -10}, {6, 0}},     // O centre lower
    {{6, -10}, {0, 0}},     // P diagonal lower left
    {{0, -20}, {6, 0}},     // Q long diagonal left
    {{12, -20}, {6, 0}},    // R long diagonal right
    {{6, 0}, {6, -2}},      // S dot on the baseline
    {{6, -12}, {6, -14}},   // T dot above the middle
}};

struct GlyphSegments {
    char c;
    std::string_view segments;
};

constexpr GlyphSegments glyphTable[] = {
    {'0', "ABCDEFGHMP"}, {'1', "CD"},       {'2', "ABCIJGEF"},  {'3', "ABCDEFJ"},
    {'4', "HIJCD"},      {'5', "ABHIJDEF"}, {'6', "ABHGIJDEF"}, {'7', "ABCD"},
    {'8', "ABCDEFGHIJ"}, {'9', "ABCDEFHIJ"}, {'A', "ABCDGHIJ"}, {'B', "ABCDEFGHJ"},
    {'C', "ABGHEF"},     {'D', "ABCDEFLO"}, {'E', "ABGHEFI"},   {'F', "ABGHI"},
    {'G', "ABGHEFDJ"},   {'H', "GHCDIJ"},   {'I', "ABLOEF"},    {'J', "CDEFG"},
    {'K', "GHIMN"},      {'L', "GHEF"},     {'M', "GHCDKM"},    {'N', "GHCDKN"},
    {'O', "ABCDEFGH"},   {'P', "ABCGHIJ"},  {'Q', "ABCDEFGHN"}, {'R', "ABCGHIJN"},
    {'S', "ABHIJDEF"},   {'T', "ABLO"},     {'U', "CDEFGH"},    {'V', "QR"},
    {'W', "GHCDPN"},     {'X', "KMNP"},     {'Y', "KMO"},       {'Z', "ABMPEF"},
    {'-', "IJ"},         {'+', "IJLO"},     {'=', "IJEF"},      {'.', "S"},
    {',', "S"},          {':', "ST"},       {';', "ST"},        {'!', "LS"},
    {'?', "ABCJS"},      {'(', "MN"},       {')', "KP"},        {'/', "MP"},
    {'\\', "KN"},        {'_', "EF"},       {'*', "KMNPLO"},    {'\'', "L"},
    {'"', "LC"},         {'<', "MN"},       {'>', "KP"},        {'[', "AHGF"},
    {']', "BCDE"},
};

std::string_view segmentsOf(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const GlyphSegments& g : glyphTable) {
        if (g.c == upper) return g.segments;
    }
    return {};
}

StrokeFont makeBuiltinFont() {
    StrokeFont font;
    font.firstChar = 32;
    font.ascent = 20;
    font.descent = 0;
    font.scaleNum = 17;
    font.scaleDen = 20;
    for (int c = 32; c < 127; ++c) {
        GlyphShape glyph{-3, 15, static_cast<std::uint16_t>(font.points.size()), 0};
        for (char letter : segmentsOf(static_cast<char>(c))) {
            const Segment& s = segments[static_cast<std::size_t>(letter - 'A')];
            font.points.insert(font.points.end(), {s.from, s.to, {penUp, 0}});
        }
        glyph.count = static_cast<std::uint16_t>(font.points.size() - glyph.first);
        font.glyphs.push_back(glyph);
    }
    return font;
}

}  // namespace

const StrokeFont& builtinFont() {
    static const StrokeFont font = makeBuiltinFont();
    return font;
}

}  // namespace platform
