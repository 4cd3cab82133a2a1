/*
 * Brings live pages and PNG files to one form, palette indices, so tests can compare them pixel by
 * pixel. Live pages come from the machine's page picture. PNG files pass through libpng as RGB
 * triples, and each triple is then looked up in the VGA palette.
 */
#include "tests/support/frames.h"

#include <png.h>

#include <stdexcept>

#include "platform/machine/machine.h"
#include "platform/machine/palette.h"

namespace testing_support {

namespace {

std::uint8_t PaletteIndexOf(const std::uint8_t* rgb) {
    // The first match wins, so a colour held by two palette entries reads back as the lower index.
    for (std::uint8_t i = 0; i < platform::vgaPalette.size(); ++i) {
        const platform::Rgb& c = platform::vgaPalette[i];
        if (c.r == rgb[0] && c.g == rgb[1] && c.b == rgb[2]) return i;
    }
    throw std::runtime_error("a colour outside the VGA palette");
}

}  // namespace

std::uint8_t PixelAt(int x, int y, int page) {
    const platform::Picture picture = platform::pagePicture(page);
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

platform::Frame CopyPage(int page) { return platform::copyOf(platform::pagePicture(page)); }

int CountColour(const platform::Frame& frame, int colour, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        // Both edges count: (0, 0)-(1, 1) looks at four pixels, and reversed corners give 0.
        for (int x = x1; x <= x2; ++x) count += frame.at(x, y) == colour ? 1 : 0;
    }
    return count;
}

RgbImage ReadRgbPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Must come after the header read, which sets the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 2x2 pixels in RGB need 12 bytes.
    image.format = PNG_FORMAT_RGB;
    RgbImage read{static_cast<int>(image.width), static_cast<int>(image.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr)) {
        throw std::runtime_error("cannot decode " + file.string());
    }
    return read;
}

platform::Frame ReadFramePng(const std::filesystem::path& file) {
    const RgbImage image = ReadRgbPng(file);
    platform::Frame frame{image.width, image.height, std::vector<std::uint8_t>(image.rgb.size() / 3)};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = PaletteIndexOf(&image.rgb[i * 3]);
    return frame;
}

}  // namespace testing_support
