// Looking at pictures in tests: the pages of the open mode, pixel counts,
// and PNG files read back as palette indices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/machine/frame.h"

namespace testing_support {

// Palette index at (x, y) of a page of the open mode.
std::uint8_t PixelAt(int x, int y, int page = 0);
// A copy of one page of the open mode.
platform::Frame CopyPage(int page);

// Pixels of `colour` inside the rectangle (x1, y1)-(x2, y2), edges included.
int CountColour(const platform::Frame& frame, int colour, int x1, int y1, int x2, int y2);

// An 8-bit RGB PNG as its bytes, three a pixel; throws std::runtime_error.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};
RgbImage ReadRgbPng(const std::filesystem::path& file);
// A PNG in the VGA colours as palette indices; throws on any other colour.
platform::Frame ReadFramePng(const std::filesystem::path& file);

}  // namespace testing_support
