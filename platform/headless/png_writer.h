// Writes a frame as an 8-bit RGB PNG in the standard VGA colours.
#pragma once

#include <filesystem>

#include "platform/machine/frame.h"

namespace platform {

// Throws std::runtime_error when the file cannot be written.
void writePng(const std::filesystem::path& file, const Frame& frame);

}  // namespace platform
