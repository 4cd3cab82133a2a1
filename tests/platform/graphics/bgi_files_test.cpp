// The run-time files: what the build writes, and how the loaders refuse
// missing, empty, truncated, oversized, corrupted or inconsistent files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/files/bgi_bytes.h"
#include "platform/graphics/bgi_files.h"
#include "tests/support/case_names.h"

namespace {

namespace bgi = platform::bgi;
using Bytes = std::vector<std::uint8_t>;

// The path is relative, so the tests must run from the directory that holds bgi/. A failed read is
// recorded but does not stop the caller, which goes on with whatever bytes came back.
Bytes ReadBuilt(const char* name) {
    Bytes bytes;
    std::string why;
    EXPECT_TRUE(bgi::readFile(std::string("bgi/") + name, bytes, why)) << why;
    return bytes;
}

// Has the same signature as DecodesAsFont, so that a test can pick either one through a function
// pointer.
bool DecodesAsDriver(const Bytes& b) {
    bgi::Driver d;
    std::string why;
    return bgi::decodeDriver(b, d, why);
}

bool DecodesAsFont(const Bytes& b) {
    platform::StrokeFont f;
    std::string why;
    return bgi::decodeFont(b, f, why);
}

TEST(BgiFiles, BuiltDriverHoldsBothModesAndTheCosts) {
    bgi::Driver driver;
    std::string why;
    ASSERT_TRUE(bgi::decodeDriver(ReadBuilt("EGAVGA.BGI"), driver, why)) << why;
    // These are ASSERTs because both pointers are dereferenced below.
    ASSERT_NE(bgi::findMode(driver, 0), nullptr);
    ASSERT_NE(bgi::findMode(driver, 2), nullptr);
    EXPECT_EQ(bgi::findMode(driver, 1), nullptr);
    const bgi::ModeEntry low = *bgi::findMode(driver, 0);
    const bgi::ModeEntry high = *bgi::findMode(driver, 2);
    EXPECT_EQ((std::vector<int>{low.width, low.height, low.pages, low.refreshHz}),
              (std::vector<int>{640, 200, 2, 70}));
    EXPECT_EQ((std::vector<int>{high.width, high.height, high.pages, high.refreshHz}),
              (std::vector<int>{640, 480, 1, 60}));
    EXPECT_EQ(driver.costs.putpixelNs, platform::timing::drawingCosts.putpixelNs);
    EXPECT_EQ(driver.costs.modeSwitchNs, platform::timing::drawingCosts.modeSwitchNs);
}

TEST(BgiFiles, BuiltFontIsTheTriplexGlyphs) {
    platform::StrokeFont font;
    std::string why;
    ASSERT_TRUE(bgi::decodeFont(ReadBuilt("TRIP.CHR"), font, why)) << why;
    ASSERT_EQ(font.glyphs.size(), 96u);  // space to DEL
    EXPECT_EQ(font.ascent, 21);
    EXPECT_EQ(font.descent, 7);
    // Glyphs are indexed from the space, code 32, so 'H' (72) is entry 40.
    const platform::GlyphShape h = font.glyphs['H' - 32];
    EXPECT_EQ(h.right - h.left, 24);
    EXPECT_EQ(font.glyphs[0].count, 0);  // the space has no strokes
}

TEST(BgiFiles, HersheyRecordsMayWrapAcrossLines) {
    const std::string space = "12345  1JZ\n";
    const std::string oneLine = "12345  1JZ\n    2  8G]KFK[ RYFY[ RKPYP\n";
    std::string wrapped = oneLine;
    // Puts the line break after the 8 header characters and three coordinate pairs of the second
    // record, just before its first " R".
    wrapped.insert(wrapped.begin() + static_cast<std::ptrdiff_t>(space.size() + 14), '\n');
    std::string hTail;
    // '!' to 'G' makes 39 empty records; with the space before them, the drawn glyph lands at
    // index 40, the place of 'H'.
    for (char c = '!'; c < 'H'; ++c) hTail += "    1  1JZ\n";
    platform::StrokeFont a, b;
    std::string why;
    // Glyphs up to H are needed for the metrics: pad with empty ones.
    ASSERT_TRUE(bgi::parseHershey(space + hTail + oneLine.substr(space.size()), a, why)) << why;
    ASSERT_TRUE(bgi::parseHershey(space + hTail + wrapped.substr(space.size()), b, why)) << why;
    EXPECT_EQ(bgi::encodeFont(a), bgi::encodeFont(b));
    // The strokes of the H run from row 'F' (70) to row '[' (91), which gives the 21.
    EXPECT_EQ(a.ascent, 21);
    EXPECT_FALSE(bgi::parseHershey("not a glyph file", a, why));
}

// What the 8-bit coordinates and 16-bit stroke starts cannot hold is
// refused rather than wrapped.
TEST(BgiFiles, HersheyRefusesWhatWouldWrap) {
    // The count includes the JZ pair of side bearings, so only vertices - 1 pairs of letters
    // follow: record(2, 'K') ends in "  2JZKK". The buffer holds three digits and the terminator,
    // so vertices must stay below 1000.
    const auto record = [](int vertices, char letter) {
        char count[4];
        std::snprintf(count, sizeof count, "%3d", vertices);
        return "    1" + std::string(count) + "JZ" + std::string(2 * (vertices - 1), letter) + "\n";
    };
    platform::StrokeFont font;
    std::string why;
    std::string upToH;
    for (char c = ' '; c <= 'H'; ++c) upToH += record(2, c == 'H' ? 'K' : 'R');
    ASSERT_TRUE(bgi::parseHershey(upToH, font, why)) << why;

    std::string badLetter = upToH;
    // Only the H is made of K's, so rfind hits its one point. The escape ends at 80 because K is
    // no hex digit.
    badLetter.replace(badLetter.rfind("KK"), 2, "\x80K");
    EXPECT_FALSE(bgi::parseHershey(badLetter, font, why));

    std::string tooManyPoints = upToH;
    // Each record is well formed and adds 699 points, so the last glyph would start beyond point
    // 69,000, while 16 bits end at 65,535.
    for (int glyph = 0; glyph < 100; ++glyph) tooManyPoints += record(700, 'S');
    EXPECT_FALSE(bgi::parseHershey(tooManyPoints, font, why));
    // The reason is checked too, so that a refusal for a malformed record would not pass for the
    // range check.
    EXPECT_EQ(why, "glyphs out of range");
}

TEST(BgiFiles, EveryTruncationAndEveryDamagedByteIsRefused) {
    for (const auto& [bytes, decodes] :
         {std::pair{ReadBuilt("EGAVGA.BGI"), &DecodesAsDriver}, std::pair{ReadBuilt("TRIP.CHR"), &DecodesAsFont}}) {
        ASSERT_TRUE(decodes(bytes));
        // Runs from the empty file to one byte short of the whole.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            ASSERT_FALSE(decodes(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)))) << n;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            Bytes damaged = bytes;
            // The XOR mask is not zero, so the byte really changes, whether it lies in the
            // envelope or in the payload.
            damaged[i] ^= 0x5A;
            ASSERT_FALSE(decodes(damaged)) << i;
        }
        Bytes padded = bytes;
        padded.push_back(0);
        EXPECT_FALSE(decodes(padded));
    }
}

TEST(BgiFiles, RandomBytesAreRefused) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated. Sizes go
    // from 0 to 1999 bytes.
    std::mt19937 random(12345);
    for (int i = 0; i < 300; ++i) {
        Bytes bytes(random() % 2000);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        EXPECT_FALSE(DecodesAsDriver(bytes));
        EXPECT_FALSE(DecodesAsFont(bytes));
    }
}

// Payloads with a valid envelope (magic, length, checksum) but contents
// that do not add up: the checksum alone must not be trusted.
struct PayloadCase {
    const char* name;
    // Chooses both the magic the payload is wrapped with and the decoder that must refuse it.
    bool font;
    Bytes payload;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PayloadCase; failures then show the name instead of a dump of the bytes.
void PrintTo(const PayloadCase& c, std::ostream* out) { *out << c.name; }

// Each pair is a value and its width in bytes, so a case spells out the exact layout it writes.
Bytes Le(std::initializer_list<std::pair<std::uint64_t, int>> fields) {
    bgi::ByteWriter w;
    for (auto [value, bytes] : fields) w.put(value, bytes);
    return w.out;
}

// Font header: first char, glyph count, ascent, descent, scale, point count.
Bytes FontHeader(int glyphs, std::uint64_t points, int ascent = 21, int num = 17) {
    // The scale takes two fields, num and a fixed 20. The whole header is 13 bytes, and the
    // defaults let a case change just the value it breaks.
    return Le({{32, 1}, {std::uint64_t(glyphs), 2}, {std::uint64_t(ascent), 1}, {7, 1},
               {std::uint64_t(num), 2}, {20, 2}, {points, 4}});
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Seven costs of 8 bytes each. This must stay defined above payloadCases, whose initialiser copies
// it: globals in one source file are initialised in order of definition.
const Bytes goodCosts = Le({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}});
Bytes Mode(int width, int height, int pages) {
    return Le({{0, 2}, {std::uint64_t(width), 2}, {std::uint64_t(height), 2}, {std::uint64_t(pages), 1}, {70, 1}});
}

// After the font header each glyph has its left and right edge as signed bytes (0xF4 is -12, 0x0C
// is 12), then its first point and point count in 2 bytes each; the points follow as x and y
// bytes. "glyph strokes past the points" thus claims two points where the header counts one. In
// "negative cost", ~0ull reads as -1 and replaces the first 8 bytes of goodCosts.
const PayloadCase payloadCases[] = {
    {"no glyphs", true, FontHeader(0, 0)},
    {"more points than bytes", true, Join(FontHeader(1, 0xFFFFFFFF), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {0, 2}}))},
    {"glyph strokes past the points", true,
     Join(FontHeader(1, 1), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {2, 2}, {0, 1}, {0, 1}}))},
    {"glyph wider on the left than the right", true,
     Join(FontHeader(1, 0), Le({{0x0C, 1}, {0xF4, 1}, {0, 2}, {0, 2}}))},
    {"point far out", true, Join(FontHeader(1, 1), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {1, 2}, {120, 1}, {0, 1}}))},
    {"no capital height", true, Join(FontHeader(1, 0, 0), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {0, 2}}))},
    {"zero scale", true, Join(FontHeader(1, 0, 21, 0), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {0, 2}}))},
    {"no modes", false, Join(Le({{0, 2}}), goodCosts)},
    {"too many modes", false, Join(Le({{1000, 2}}), goodCosts)},
    {"mode wider than a page", false, Join(Join(Le({{1, 2}}), Mode(10000, 200, 2)), goodCosts)},
    {"mode without height", false, Join(Join(Le({{1, 2}}), Mode(640, 0, 2)), goodCosts)},
    {"three pages", false, Join(Join(Le({{1, 2}}), Mode(640, 200, 3)), goodCosts)},
    {"negative cost", false, Join(Join(Le({{1, 2}}), Mode(640, 200, 2)), Join(Le({{~0ull, 8}}), Bytes(goodCosts.begin() + 8, goodCosts.end())))},
    {"costs missing", false, Join(Le({{1, 2}}), Mode(640, 200, 2))},
    {"trailing bytes", false, Join(Join(Join(Le({{1, 2}}), Mode(640, 200, 2)), goodCosts), Le({{0, 1}}))},
};

class PayloadTest : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(PayloadTest, IsRefused) {
    const PayloadCase& c = GetParam();
    // Magic and decoder match, so a refusal comes from the payload and not from a file of the
    // wrong kind.
    const Bytes file = bgi::wrapPayload(c.font ? "ZBSTROKE" : "ZBVGADRV", 1, c.payload);
    EXPECT_FALSE(c.font ? DecodesAsFont(file) : DecodesAsDriver(file));
}

INSTANTIATE_TEST_SUITE_P(Inconsistent, PayloadTest, ::testing::ValuesIn(payloadCases), testing_support::NameOfCase());

// If the builders drift from the layout the decoders read, this test fails, whereas the refusals
// in the table would go on passing for the wrong reason.
TEST(BgiFiles, WellFormedPayloadIsAccepted) {
    // The control for the table above: the same building blocks, consistent.
    const Bytes driver = bgi::wrapPayload("ZBVGADRV", 1, Join(Join(Le({{1, 2}}), Mode(640, 200, 2)), goodCosts));
    EXPECT_TRUE(DecodesAsDriver(driver));
    const Bytes font = bgi::wrapPayload(
        "ZBSTROKE", 1, Join(FontHeader(1, 1), Le({{0xF4, 1}, {0x0C, 1}, {0, 2}, {1, 2}, {3, 1}, {0xFB, 1}})));
    EXPECT_TRUE(DecodesAsFont(font));
}

TEST(BgiFiles, UnreadableFilesAreRefusedWithTheirName) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zolt-bgi-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "a directory");
    std::ofstream(dir / "empty");
    {
        // The inner scope closes the stream, so all its bytes are on disk before the loaders look
        // at the size.
        std::ofstream big(dir / "oversized", std::ios::binary);
        const std::string chunk(4096, 'x');
        // With <=, the chunks written always add up to more than maxFileBytes, whether or not the
        // limit is a multiple of 4096.
        for (std::size_t n = 0; n <= bgi::maxFileBytes; n += chunk.size()) big << chunk;
    }
    for (const char* name : {"missing", "a directory", "empty", "oversized"}) {
        const std::string path = (dir / name).string();
        bgi::Driver driver;
        platform::StrokeFont font;
        std::string why;
        EXPECT_FALSE(bgi::loadDriver(path, driver, why)) << name;
        EXPECT_NE(why.find(path), std::string::npos) << why;
        // Without this, the path left by loadDriver would satisfy the check on loadFont's message.
        why.clear();
        EXPECT_FALSE(bgi::loadFont(path, font, why)) << name;
        EXPECT_NE(why.find(path), std::string::npos) << why;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
