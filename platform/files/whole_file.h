// Whole files read and written through the system's calls and C's stdio.
// The C++ streams would bring their locales into every program, the page's
// download among them. Every file read comes from outside: it is read only
// when it is a regular file, without ever blocking on a FIFO or a device,
// and only up to a bound a real file of its kind never reaches.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Bounds for the text files: a script or recording of hundreds of hours of
// play is a few MB; a key map is a handful of lines.
constexpr std::size_t maxScriptBytes = 64u << 20;
constexpr std::size_t maxKeyMapBytes = 64u << 10;

// The bytes of `file`, or none with why not in one line that names the file
// ("FILE: a FIFO, not a regular file", "FILE: 70000 bytes, more than ...").
// A FIFO, a device, a directory or a symlink loop is refused, never waited on.
std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                           std::string& whyNot);

// Replaces `file` with `bytes`; false when it cannot.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
