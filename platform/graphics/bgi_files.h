// The graphics layer's run-time files: the driver file EGAVGA.BGI (mode
// table and drawing costs) and the font file TRIP.CHR (stroked glyphs).
// Both are little-endian: a magic, a version, their lengths and a checksum,
// then the data. The decoders treat the bytes as untrusted: anything short,
// long, inconsistent or out of range is refused with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/stroke_font.h"
#include "platform/machine/timing_model.h"

namespace platform::bgi {

struct ModeEntry {
    int mode = 0;
    int width = 0;
    int height = 0;
    int pages = 0;
    int refreshHz = 0;
};

struct Driver {
    std::vector<ModeEntry> modes;
    timing::DrawingCosts costs{};
};

// Limits the decoders enforce; the pages of every mode fit these.
constexpr int maxWidth = 640;
constexpr int maxHeight = 480;
constexpr int maxPages = 2;
constexpr std::size_t maxFileBytes = 1 << 20;

inline constexpr std::string_view driverFileName = "EGAVGA.BGI";
inline constexpr std::string_view fontFileName = "TRIP.CHR";

// The driver our build ships: both VGA modes and the modelled costs.
Driver standardDriver();
const ModeEntry* findMode(const Driver& driver, int mode);

std::vector<std::uint8_t> encodeDriver(const Driver& driver);
bool decodeDriver(std::span<const std::uint8_t> bytes, Driver& driver, std::string& why);
std::vector<std::uint8_t> encodeFont(const StrokeFont& font);
bool decodeFont(std::span<const std::uint8_t> bytes, StrokeFont& font, std::string& why);

// Converts glyphs in the Hershey text format (one glyph per record: number,
// vertex count, then coordinate pairs as letters offset from 'R', " R" for
// pen up), the first record being the space. The capital H sets the
// baseline and capital height.
bool parseHershey(std::string_view text, StrokeFont& font, std::string& why);

// Reads a whole file of at most maxFileBytes.
bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why);
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);
// Read and decode; `why` names the file.
bool loadDriver(const std::string& path, Driver& driver, std::string& why);
bool loadFont(const std::string& path, StrokeFont& font, std::string& why);

}  // namespace platform::bgi
