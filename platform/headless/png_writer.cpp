// PNG output through libpng's simplified writer.
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/machine/palette.h"

namespace platform {

// Expands palette indices into packed RGB bytes and hands them to libpng in one call, turning a
// failure into an exception.
void writePng(const std::filesystem::path& file, const Frame& frame) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (std::uint8_t index : frame.pixels) {
        // The mask keeps the index within 0 to 15: 0x1F picks colour 15.
        const Rgb colour = vgaPalette[index & 15];
        rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    // The second 0 is the row stride, which libpng takes as rows packed without gaps.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + file.string() + ": " + why);
    }
}

}  // namespace platform
