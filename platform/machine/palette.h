// The standard VGA colours of the 16 palette indices, as the hosts show them.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr std::array<Rgb, 16> vgaPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The palette as opaque 32-bit pixels, each channel at the bit position a
// host's pixel format puts it.
constexpr std::array<std::uint32_t, 16> packedPalette(int redShift, int greenShift, int blueShift) {
    std::array<std::uint32_t, 16> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Rgb c = vgaPalette[i];
        packed[i] = 0xFF000000u | std::uint32_t{c.r} << redShift | std::uint32_t{c.g} << greenShift |
                    std::uint32_t{c.b} << blueShift;
    }
    return packed;
}

}  // namespace platform
