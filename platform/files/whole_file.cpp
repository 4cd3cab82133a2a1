// Bounded reading of regular files, and whole writes through stdio.
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the descriptor on every way out of readBoundedFile, refusals included. It can be copied,
// and a copy would close the same number twice, so keep it where it was opened.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

}  // namespace

std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                           std::string& whyNot) {
    const std::string name = file.string();
    const auto refused = [&](const std::string& why) {
        whyNot = name + ": " + why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return refused(std::strerror(errno));
    struct stat status {};
    // Asking the open descriptor, not the path, ties the answer to the very file that is read
    // below, even if the name changes hands in between.
    if (::fstat(in.fd, &status) != 0) return refused(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return refused(std::string(kindOf(status.st_mode)) + ", not a regular file");
    const auto tooLarge = [&](std::size_t size) {
        return refused(std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " a file of its kind may have");
    };
    // Checked before the reserve, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(status.st_size) > limit) return tooLarge(static_cast<std::size_t>(status.st_size));
    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size));
    char block[16384];
    // The file may grow while it is read: the bound holds all the same.
    for (;;) {
        const ssize_t got = ::read(in.fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refused(std::strerror(errno));
        if (got == 0) break;
        // Tested before the append, so the text never exceeds the limit. With a limit of 65536,
        // four full blocks of 16384 pass, and one more byte is refused as 65537 bytes.
        if (text.size() + static_cast<std::size_t>(got) > limit) return tooLarge(text.size() + static_cast<std::size_t>(got));
        text.append(block, static_cast<std::size_t>(got));
    }
    return text;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    // fclose writes out what stdio still buffers, so a full disk may show only here. It stands
    // first so that it runs after a short write too, and release keeps the deleter from closing
    // the file again.
    return std::fclose(out.release()) == 0 && written;
}

}  // namespace platform
