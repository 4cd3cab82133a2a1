// The stroked font: where justification puts a text, how the sizes and the
// user scale grow it, that the game's texts fit their places, and the
// built-in font that stands in when the font file is missing or damaged.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/platform/graphics/graphics_fixture.h"

namespace {

// These tests write with the stroked font on a blank page and compare the bounding box of the ink
// with boxes worked out in font units. InkOf clears the active page, writes one text and measures
// page 0, so style, scale and justification must be set before it is called. Later tests hold
// longer texts against the areas they must stay in. The last group builds a scratch directory with
// a damaged or good font file, opens graphics from it and checks the message on standard error.
InkBox InkOf(int x, int y, const char* text) {
    cleardevice();
    outtextxy(x, y, text);
    return Ink();
}

// The two numbers go straight to settextjustify: 0, 1, 2 put the point at the left, centre, right
// of the text, and at its bottom, centre, top.
struct JustifyCase {
    int horizontal, vertical;
    InkBox ink;
};

// "HH" at (320, 240), size 4: 0.85 pixel per font unit, capitals 21 units
// high, each H 24 units wide with its ink 2 units in from either side.
const JustifyCase justifyCases[] = {
    {0, 0, {322, 222, 359, 240}}, {1, 0, {301, 222, 339, 240}}, {2, 0, {281, 222, 318, 240}},
    {0, 1, {322, 231, 359, 249}}, {1, 1, {301, 231, 339, 249}}, {2, 1, {281, 231, 318, 249}},
    {0, 2, {322, 240, 359, 258}}, {1, 2, {301, 240, 339, 258}}, {2, 2, {281, 240, 318, 258}},
};

// Worked for left and bottom: the ink runs from 2 to 46 units, 1.7 to 39.1 pixels, so columns 322
// to 359, and rises 17.85 pixels, so rows 222 to 240. Centring first moves the start back by half
// of the 48-unit width, 20.4 pixels, which gives 301 to 339.
TEST_F(GraphicsTest, JustificationPlacesTextAroundThePoint) {
    settextstyle(triplexFont, horizontalDirection, 4);
    for (const JustifyCase& c : justifyCases) {
        settextjustify(c.horizontal, c.vertical);
        EXPECT_EQ(InkOf(320, 240, "HH"), c.ink) << c.horizontal << " " << c.vertical;
    }
}

TEST_F(GraphicsTest, SpacesCountInTheWidth) {
    settextstyle(triplexFont, horizontalDirection, 4);
    // Right-justified, the text's end stays at x 320, so trailing spaces push the H left: 2 x 16
    // units x 0.85 is 27.2 pixels, rounded to 27.
    settextjustify(2, 2);
    const InkBox bare = InkOf(320, 240, "H");
    const InkBox spaced = InkOf(320, 240, "H  ");  // a space is 16 units wide
    EXPECT_EQ(bare.left - spaced.left, 27);
    // Centred, equal spaces on both sides leave the H where it was, give or take one pixel of
    // rounding.
    settextjustify(1, 2);
    EXPECT_NEAR(InkOf(320, 240, " H ").left, InkOf(320, 240, "H").left, 1);
}

TEST_F(GraphicsTest, SizesScaleTheDesignSize) {
    // Size: 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4 times 21 units of 0.85 pixel.
    const int capitalRows[] = {12, 13, 14, 19, 25, 31, 37, 46, 55, 72};
    const double factors[] = {3.0 / 5, 2.0 / 3, 3.0 / 4, 1, 4.0 / 3, 5.0 / 3, 2, 5.0 / 2, 3, 4};
    for (int size = 1; size <= 10; ++size) {
        settextstyle(triplexFont, horizontalDirection, size);
        const InkBox ink = InkOf(100, 100, "H");
        EXPECT_EQ(ink.top, 100) << size;
        EXPECT_EQ(ink.bottom - ink.top + 1, capitalRows[size - 1]) << size;
        EXPECT_NEAR(ink.right - ink.left, 20 * 0.85 * factors[size - 1], 1) << size;
    }
}

TEST_F(GraphicsTest, UserScaleTakesEffectAtOnceAndStaysForSizeZero) {
    settextstyle(triplexFont, horizontalDirection, 2);
    // No settextstyle follows, so the new scale has to replace size 2 for the very next text.
    setusercharsize(1, 1, 1, 2);
    const InkBox half = InkOf(100, 100, "H");
    EXPECT_EQ(half.bottom - half.top + 1, 10);  // 21 x 0.425 rows
    EXPECT_EQ(half.right - half.left + 1, 18);  // as wide as size 4
    settextstyle(triplexFont, horizontalDirection, 5);
    // Size 5 in between must not wipe the stored user scale: size 0 selects it again and the same
    // box comes back.
    settextstyle(triplexFont, horizontalDirection, 0);
    EXPECT_EQ(InkOf(100, 100, "H"), half);
    // 4/5 across and 4/10 down: 17 x 0.8 is 13.6, so 14 + 1 columns, and 17.85 x 0.4 is 7.14, so 7
    // + 1 rows.
    setusercharsize(4, 5, 4, 10);
    const InkBox small = InkOf(100, 100, "H");
    EXPECT_EQ(small.bottom - small.top + 1, 8);
    EXPECT_EQ(small.right - small.left + 1, 15);
}

// Where the game writes its texts, and what each must stay inside.
struct LayoutCase {
    const char* text;
    int mode, size;            // size 0: the user scale below
    int multX, divX, multY, divY;
    int x, y, vertical;        // always centred horizontally
    InkBox room;
};

const LayoutCase layoutCases[] = {
    {"  controls - left : cursor left   right : cursor right", 2, 3, 1, 1, 1, 1, 320, 320, 2,
     {10, 320, 629, 350}},
    {"jetbike that leaves trails of Zolt (a fairly reactive", 2, 3, 1, 1, 1, 1, 320, 140, 2,
     {10, 130, 629, 169}},
    {"ZoltBikes", 2, 9, 1, 1, 1, 1, 320, 75, 1, {101, 21, 538, 159}},
    {"GAME OVER", 0, 9, 1, 1, 1, 1, 320, 50, 1, {0, 0, 639, 199}},
    {"GAME OVER", 0, 0, 4, 5, 4, 10, 320, 50, 1, {0, 0, 639, 199}},
    {"Player 1 won", 0, 0, 1, 1, 1, 2, 320, 130, 1, {0, 69, 639, 199}},
    {"ZoltBikes", 0, 0, 1, 1, 1, 2, 160, 90, 2, {0, 69, 280, 130}},
    {"Ostrelm", 0, 0, 1, 1, 1, 2, 480, 90, 2, {361, 69, 639, 130}},
    {"Player 1", 0, 0, 4, 5, 4, 10, 80, 5, 2, {0, 0, 158, 24}},
    {"Bikes", 0, 0, 4, 5, 4, 10, 560, 5, 2, {482, 0, 639, 24}},
    {"Player 2", 0, 0, 4, 5, 4, 10, 80, 138, 2, {0, 131, 158, 199}},
    {"Bikes", 0, 0, 4, 5, 4, 10, 560, 138, 2, {482, 131, 639, 154}},
    {"Press a key", 0, 0, 4, 5, 4, 10, 320, 33, 2, {160, 1, 480, 67}},
    {"Press a key", 0, 0, 4, 5, 4, 10, 320, 166, 2, {160, 132, 480, 198}},
};

TEST_F(GraphicsTest, GameTextsFitTheirPlaces) {
    for (const LayoutCase& c : layoutCases) {
        Open(c.mode);
        settextstyle(triplexFont, horizontalDirection, c.size);
        if (c.size == 0) setusercharsize(c.multX, c.divX, c.multY, c.divY);
        settextjustify(1, c.vertical);
        const InkBox ink = InkOf(c.x, c.y, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_GE(ink.left, c.room.left);
        EXPECT_GE(ink.top, c.room.top);
        EXPECT_LE(ink.right, c.room.right);
        EXPECT_LE(ink.bottom, c.room.bottom);
    }
}

TEST_F(GraphicsTest, LinesTwentyFivePixelsApartDoNotTouch) {
    settextstyle(triplexFont, horizontalDirection, 3);
    settextjustify(1, 2);
    const char* tallest = "jetbike that leaves trails of Zolt (a fairly reactive";
    const InkBox upper = InkOf(320, 50, tallest);
    const InkBox lower = InkOf(320, 75, tallest);
    // The row after the upper line's last must itself lie above lower.top, which leaves at least
    // one blank row between the lines.
    EXPECT_LT(upper.bottom + 1, lower.top);
}

// A directory with the driver and a font file made by `makeFont`.
class FontFallbackTest : public GraphicsTest {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Fills dir and returns its path for initgraph. It can run repeatedly in one test, so the
    // driver copy overwrites and the old font goes first: copy_file in a makeFont fails if its
    // target exists. The sources are relative paths, so the working directory must hold bgi.
    std::string Prepare(const std::function<void(const std::filesystem::path&)>& makeFont) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file("bgi/EGAVGA.BGI", dir / "EGAVGA.BGI",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(dir / "TRIP.CHR");
        makeFont(dir / "TRIP.CHR");
        return dir.string();
    }
    // The process id keeps test processes running side by side out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zolt-font-" + std::to_string(getpid()));
};

struct FontFault {
    const char* name;
    // Gets the path where the font belongs, with nothing there yet; doing nothing leaves the file
    // missing.
    std::function<void(const std::filesystem::path&)> make;
};

const FontFault fontFaults[] = {
    {"missing", [](const std::filesystem::path&) {}},
    {"empty", [](const std::filesystem::path& f) { std::ofstream{f}; }},
    {"truncated",
     [](const std::filesystem::path& f) {
         std::filesystem::copy_file("bgi/TRIP.CHR", f);
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
     }},
    {"not a font", [](const std::filesystem::path& f) { std::ofstream{f} << "hello, world\n"; }},
    {"a directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
};

TEST_F(FontFallbackTest, DamagedFontFallsBackToOursWithOneLine) {
    for (const FontFault& fault : fontFaults) {
        SCOPED_TRACE(fault.name);
        const std::string path = Prepare(fault.make);
        ::testing::internal::CaptureStderr();
        // Each fault needs a new machine, because the message appears once per machine run, as
        // OneLineForTheWholeRun checks.
        platform::startMachine(host);
        initgraph(vgaDriver, vgaHighMode, path.c_str());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find((dir / "TRIP.CHR").string()), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        settextstyle(triplexFont, horizontalDirection, 3);
        settextjustify(1, 1);
        const InkBox ink = InkOf(320, 240, "Press ENTER to begin");
        // At size 3 a unit is 0.6375 pixel, so these loose bounds ask the 20 characters to average
        // about 16 to 31 units.
        EXPECT_GT(ink.right - ink.left, 200);
        EXPECT_LT(ink.right - ink.left, 400);
        std::filesystem::remove_all(dir / "TRIP.CHR");
    }
}

TEST_F(FontFallbackTest, OneLineForTheWholeRun) {
    const std::string path = Prepare([](const std::filesystem::path&) {});
    platform::startMachine(host);
    ::testing::internal::CaptureStderr();
    // Closing and reopening graphics on the same machine must not repeat the message.
    for (int pass = 0; pass < 3; ++pass) {
        initgraph(vgaDriver, vgaHighMode, path.c_str());
        closegraph();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(FontFallbackTest, GoodFontLoadsSilently) {
    const std::string path = Prepare([](const std::filesystem::path& f) {
        std::filesystem::copy_file("bgi/TRIP.CHR", f);
    });
    ::testing::internal::CaptureStderr();
    initgraph(vgaDriver, vgaHighMode, path.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
