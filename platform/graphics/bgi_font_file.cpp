// The font file: our stroked glyphs, and their conversion from the Hershey
// text format the build starts from.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/files/bgi_bytes.h"
#include "platform/files/refusal.h"
#include "platform/graphics/bgi_files.h"

namespace platform::bgi {

namespace {

constexpr std::string_view fontMagic = "ZBSTROKE";
constexpr int fontVersion = 1;
// Font units a glyph point may lie from its origin.
constexpr int maxReach = 100;

// A pen-up mark is not a place, so its y goes unchecked.
bool validPoint(StrokePoint p) {
    if (p.x == penUp) return true;
    return std::abs(p.x) <= maxReach && std::abs(p.y) <= maxReach;
}

bool validFont(const StrokeFont& f) {
    // Character codes must fit in one byte: with firstChar 32 there is room for 224 glyphs, the
    // last being 255.
    if (f.glyphs.empty() || f.firstChar + f.glyphs.size() > 256) return false;
    if (f.ascent < 1 || f.ascent > maxReach || f.descent < 0 || f.descent > maxReach) return false;
    if (f.scaleNum < 1 || f.scaleDen < 1 || f.scaleNum > 1000 || f.scaleDen > 1000) return false;
    for (const GlyphShape& g : f.glyphs) {
        // A glyph's run may end exactly at the end of the points, and an empty glyph may start
        // there.
        if (g.left > g.right || std::size_t(g.first) + g.count > f.points.size()) return false;
    }
    return std::all_of(f.points.begin(), f.points.end(), validPoint);
}

}  // namespace

// The payload is 13 bytes of header, 6 for each glyph and 2 for each point, in the order
// decodeFont reads them. Signed values keep only their low byte: a left of -3 is written as 253,
// and getSigned8 turns it back into -3.
std::vector<std::uint8_t> encodeFont(const StrokeFont& font) {
    ByteWriter w;
    w.put(font.firstChar, 1);
    w.put(font.glyphs.size(), 2);
    w.put(static_cast<std::uint8_t>(font.ascent), 1);
    w.put(static_cast<std::uint8_t>(font.descent), 1);
    w.put(static_cast<std::uint64_t>(font.scaleNum), 2);
    w.put(static_cast<std::uint64_t>(font.scaleDen), 2);
    w.put(font.points.size(), 4);
    for (const GlyphShape& g : font.glyphs) {
        w.put(static_cast<std::uint8_t>(g.left), 1);
        w.put(static_cast<std::uint8_t>(g.right), 1);
        w.put(g.first, 2);
        w.put(g.count, 2);
    }
    for (const StrokePoint& p : font.points) {
        w.put(static_cast<std::uint8_t>(p.x), 1);
        w.put(static_cast<std::uint8_t>(p.y), 1);
    }
    return wrapPayload(fontMagic, fontVersion, w.out);
}

bool decodeFont(std::span<const std::uint8_t> bytes, StrokeFont& font, std::string& why) {
    std::span<const std::uint8_t> payload;
    if (!unwrapPayload(bytes, fontMagic, fontVersion, payload, why)) return false;
    ByteReader r(payload);
    StrokeFont f;
    f.firstChar = static_cast<std::uint8_t>(r.get(1));
    const auto glyphCount = r.get(2);
    f.ascent = r.getSigned8();
    f.descent = r.getSigned8();
    f.scaleNum = static_cast<int>(r.get(2));
    f.scaleDen = static_cast<int>(r.get(2));
    const auto pointCount = r.get(4);
    // Every glyph takes 6 bytes and every point 2: refuse counts the payload
    // cannot hold before reserving anything.
    if (glyphCount > 256 || pointCount > payload.size() / 2) return refuse(why, "bad font layout");
    for (std::uint64_t i = 0; i < glyphCount; ++i) {
        GlyphShape g;
        g.left = r.getSigned8();
        g.right = r.getSigned8();
        g.first = static_cast<std::uint16_t>(r.get(2));
        g.count = static_cast<std::uint16_t>(r.get(2));
        f.glyphs.push_back(g);
    }
    for (std::uint64_t i = 0; i < pointCount; ++i) {
        const std::int8_t x = r.getSigned8();
        f.points.push_back({x, r.getSigned8()});
    }
    // The loops above do not stop at the end of a short payload but fill the font with zeros, so
    // ok() must be asked before the font is believed. The caller's font is replaced only after
    // this test.
    if (!r.ok() || !r.atEnd() || !validFont(f)) return refuse(why, "bad font layout");
    font = std::move(f);
    return true;
}

namespace {

// One Hershey record after its number: its coordinate letters, newlines
// inside a record (some files wrap long records) removed.
struct HersheyRecord {
    // The glyph's left and right edges. They come from the record's first letter pair, which the
    // vertex count includes, so a count of 9 means 8 points.
    int left = 0, right = 0;
    std::vector<StrokePoint> points;
};

// Reads the record starting at `at`, moving `at` past it.
bool readRecord(std::string_view text, std::size_t& at, HersheyRecord& record) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    // A record opens with five columns of glyph number, which is skipped, and three of vertex
    // count.
    if (text.size() - at < 8) return false;
    int vertices = 0;
    std::string_view countField = text.substr(at + 5, 3);
    while (!countField.empty() && countField.front() == ' ') countField.remove_prefix(1);
    const auto parsed = std::from_chars(countField.data(), countField.data() + countField.size(), vertices);
    // Three columns hold at most 999, so doubling the count cannot overflow. A count of at least 1
    // guarantees the two letters that give left and right below.
    if (parsed.ec != std::errc{} || vertices < 1) return false;
    at += 8;
    std::string letters;
    while (letters.size() < std::size_t(2 * vertices) && at < text.size()) {
        const char c = text[at++];
        if (c != '\n' && c != '\r') letters.push_back(c);
    }
    if (letters.size() < std::size_t(2 * vertices)) return false;
    // Coordinates are printable letters; anything else would wrap silently.
    for (char c : letters) {
        if (c < ' ' || c > '~') return false;
    }
    // 'R' stands for 0, so 'M' gives -5 and 'W' gives 5. The letters let through above span -50 to
    // 44, which is why the casts to int8_t below lose nothing.
    record.left = letters[0] - 'R';
    record.right = letters[1] - 'R';
    record.points.clear();
    for (std::size_t i = 2; i < letters.size(); i += 2) {
        // Must be tested before the pair is decoded, or the pen-up mark would become a point at
        // (-50, 0).
        if (letters[i] == ' ' && letters[i + 1] == 'R') {
            record.points.push_back({penUp, 0});
        } else {
            record.points.push_back({static_cast<std::int8_t>(letters[i] - 'R'),
                                     static_cast<std::int8_t>(letters[i + 1] - 'R')});
        }
    }
    return true;
}

}  // namespace

bool parseHershey(std::string_view text, StrokeFont& font, std::string& why) {
    std::vector<HersheyRecord> records;
    std::size_t at = 0;
    HersheyRecord record;
    while (readRecord(text, at, record)) records.push_back(record);
    // Record n is character 32 + n, so H is record 40 and at least 41 records are needed. 224
    // records reach code 255, the last that fits.
    if (records.size() < 'H' - 32 + 1 || records.size() > 224) {
        return refuse(why, "expected glyphs from the space to at least H, got " + std::to_string(records.size()));
    }
    // y grows downwards, so the smallest y in H is its top and the largest its baseline. Both
    // start from 0, so capTop is never above 0 and baseline never below it.
    int capTop = 0, baseline = 0, lowest = 0;
    for (const StrokePoint& p : records['H' - 32].points) {
        if (p.x == penUp) continue;
        capTop = std::min<int>(capTop, p.y);
        baseline = std::max<int>(baseline, p.y);
    }
    StrokeFont f;
    f.firstChar = 32;
    f.scaleNum = 17;  // 0.85 pixel per unit at the design size
    f.scaleDen = 20;
    for (const HersheyRecord& r : records) {
        // Glyphs address their strokes with 16 bits.
        if (f.points.size() + r.points.size() > 0xFFFF) return refuse(why, "glyphs out of range");
        f.glyphs.push_back({static_cast<std::int8_t>(r.left), static_cast<std::int8_t>(r.right),
                            static_cast<std::uint16_t>(f.points.size()),
                            static_cast<std::uint16_t>(r.points.size())});
        for (StrokePoint p : r.points) {
            if (p.x != penUp) {
                // Puts the baseline at y 0, with the space above it negative. If H runs from -12
                // to 9, a point at y 16 becomes 7, and the ascent is 9 - -12 = 21. The lowest
                // possible result is -50 - 44 = -94, which still fits int8_t and maxReach.
                p.y = static_cast<std::int8_t>(p.y - baseline);
                lowest = std::max<int>(lowest, p.y);
            }
            f.points.push_back(p);
        }
    }
    f.ascent = baseline - capTop;
    // lowest starts at 0, so a font with nothing below the baseline gets a descent of 0, which
    // validFont accepts.
    f.descent = lowest;
    if (!validFont(f)) return refuse(why, "glyphs out of range");
    font = std::move(f);
    return true;
}

}  // namespace platform::bgi
