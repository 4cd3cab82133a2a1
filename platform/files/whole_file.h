// Whole files read and written through C's stdio. The C++ streams would
// bring their locales into every program, the page's download among them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file's bytes; none when it cannot be read (or is a directory).
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Replaces `file` with `bytes`; false when it cannot.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
