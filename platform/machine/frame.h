// A picture held by value, for whoever keeps one past the next drawing call:
// the window's latched frame, the runner's shots, the tests' pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/machine/host.h"

namespace platform {

// Palette indices (0..15), width x height, row-major; no pixels and no size
// for the text screen.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Frame&) const = default;
};

inline Frame copyOf(const Picture& picture) {
    if (!picture.pixels) return {};
    const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height;
    return {picture.width, picture.height, {picture.pixels, picture.pixels + size}};
}

}  // namespace platform
