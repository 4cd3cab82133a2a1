// Writes a shot as an 8-bit RGB PNG in the standard VGA colours.
#pragma once

#include <filesystem>

#include "platform/headless/headless_host.h"

namespace platform {

// Throws std::runtime_error when the file cannot be written.
void writePng(const std::filesystem::path& file, const Shot& shot);

}  // namespace platform
