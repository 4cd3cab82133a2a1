// Whole files through stdio.
#include "platform/files/whole_file.h"

#include <cstdio>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    if (std::filesystem::is_directory(file)) return std::nullopt;
    const File in(std::fopen(file.c_str(), "rb"));
    if (!in) return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;) text.append(block, got);
    if (std::ferror(in.get())) return std::nullopt;
    return text;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    return std::fclose(out.release()) == 0 && written;
}

}  // namespace platform
