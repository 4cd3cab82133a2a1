// Shared by the fuzz targets: a check that stops the run with a message,
// the file envelope around fuzzed payloads, and the use every accepted font
// must survive.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/files/bgi_bytes.h"
#include "platform/graphics/stroke_font.h"
#include "platform/raster/raster.h"

namespace fuzz {

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The envelope's checksum stops nearly every mutated file before the
// decoder proper, so each input is also tried as a payload, wrapped in the
// envelope the standard file carries.
inline std::vector<std::uint8_t> InEnvelopeOf(const std::vector<std::uint8_t>& standardFile,
                                              std::span<const std::uint8_t> payload) {
    const std::string_view magic(reinterpret_cast<const char*>(standardFile.data()), 8);  // 8 letters
    const int version = standardFile[8] | standardFile[9] << 8;
    return platform::bgi::wrapPayload(magic, version, payload);
}

// Strokes every character code, as the text calls would, at the smallest
// and the largest text size, into a small page.
inline void DrawEveryCharacter(const platform::StrokeFont& font) {
    constexpr int width = 64, height = 32;
    std::vector<std::uint8_t> page(width * height, 0);
    const platform::raster::Canvas canvas{page.data(), width, 0, 0, 0, 0, width - 1, height - 1};
    std::string text;
    for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
    const double design = double(font.scaleNum) / font.scaleDen;
    for (double factor : {0.6, 4.0}) {
        const platform::TextScale scale{design * factor, design * factor};
        for (int justify = 0; justify < 3; ++justify) {
            platform::drawText(canvas, 15, font, scale, {justify, justify}, {width / 2, height / 2}, text);
        }
    }
}

}  // namespace fuzz
