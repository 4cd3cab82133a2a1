// The recording file.
#include "platform/scripts/recording_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "platform/files/user_folders.h"
#include "platform/machine/host.h"
#include "platform/scripts/script.h"
#include "platform/scripts/version.h"

namespace platform {

namespace {

// `format` is a strftime pattern. The localtime_r and gmtime_r forms fill the caller's `parts`
// rather than a buffer shared by the process.
std::string timeNow(const char* format, bool utc) {
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    if (utc) {
        gmtime_r(&seconds, &parts);
    } else {
        localtime_r(&seconds, &parts);
    }
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, and the array's content is then
    // unspecified, so an empty string is returned instead.
    return std::strftime(text, sizeof text, format, &parts) ? text : "";
}

// Creates the first free name of `wanted`, `wanted`-2... (before the
// extension); -1 with errno set when it cannot.
int createFree(std::filesystem::path& wanted) {
    // The last name tried ends in "-1000". After that the call fails with EEXIST.
    constexpr int mostTries = 1000;
    const std::filesystem::path stem = wanted.parent_path() / wanted.stem();
    const std::string extension = wanted.extension().string();
    for (int n = 1; n <= mostTries; ++n) {
        const std::filesystem::path name = n == 1 ? wanted : std::filesystem::path(stem.string() + "-" + std::to_string(n) + extension);
        // O_EXCL makes the check for an existing file and its creation one step, so two sessions
        // starting together cannot take the same name.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A taken name is the one error that moves on to the next number. Any other, such as a
        // missing permission, ends the search with errno as open left it.
        if (fd >= 0 || errno != EEXIST) {
            wanted = name;
            return fd;
        }
        struct stat status {};
        // A device or a FIFO is not a place for a recording; only a file taken is passed by.
        if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            errno = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

RecordingWriter::RecordingWriter(std::filesystem::path path, const std::string& options,
                                 const std::vector<ComputerRequest>& computerRiders, const std::vector<int>& botPlayers)
    : file(std::move(path)) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // createFree may change `file` to a numbered name, so the name asked for is kept for the error
    // message.
    const std::string asked = file.string();
    if (error) {
        throw std::runtime_error("cannot write the recording " + asked + ": cannot make the folder " +
                                 file.parent_path().string() + ": " + error.message());
    }
    out = createFree(file);
    if (out < 0) {
        const std::string why = errno == ENOTSUP ? "not a regular file" : std::strerror(errno);
        throw std::runtime_error("cannot write the recording " + asked + ": " + why);
    }
    // Each later step is guarded by `written`, so after a failed line no other call runs and errno
    // still holds the cause when it is read below.
    bool written = writeLine("# ZoltBikes " + std::string(programVersion()) + " recording, made " +
                             timeNow("%Y-%m-%d %H:%M:%S UTC", true));
    written = written && writeLine("# options: " + (options.empty() ? std::string("none") : options));
    written = written && writeLine("# Play it with zoltbikes-headless --script FILE --out DIR, or watch it with "
                                   "zoltbikes --replay FILE.");
    for (const ComputerRequest& rider : computerRiders) {
        written = written && writeLine("computer " + std::to_string(rider.player) + " " +
                                       std::to_string(rider.choice.level) + " " + std::to_string(rider.choice.seed));
    }
    for (const int player : botPlayers) written = written && writeLine("botkeys " + std::to_string(player));
    if (!written) {
        // The reason is copied before discard, whose close and unlink may change errno. A
        // constructor that throws does not run the destructor, so discard also has to close the
        // descriptor here.
        const std::string why = std::strerror(errno);
        discard();
        throw std::runtime_error("cannot write the recording " + file.string() + ": " + why);
    }
    started = true;
}

RecordingWriter::~RecordingWriter() {
    if (out >= 0) ::close(out);
}

// Setting `out` to -1 keeps the destructor from closing the descriptor again and makes writeLine
// refuse whatever comes later. A second call does nothing.
void RecordingWriter::discard() {
    if (out < 0) return;
    ::close(out);
    out = -1;
    ::unlink(file.c_str());
}

// A key at 1'500'000 ns becomes "at 1.500000 a", or "botkey 1.500000 a" for a bot. It also
// restarts the wait for the next bare time mark.
void RecordingWriter::entered(const TimedKeystroke& key) {
    keepLine((key.byBot ? "botkey " : "at ") + script::atTime(key.at) + " " + script::keyName(key.key), key.at);
    lastLineAt = key.at;
}

void RecordingWriter::clockAt(Nanoseconds now) {
    // With the last line at 0.4 s, a clock of 1.3 s writes nothing and one of 1.4 s writes a mark.
    if (now - lastLineAt < markEvery) return;
    keepLine("at " + script::atTime(now), now);
    lastLineAt = now;
}

void RecordingWriter::ended(Nanoseconds at, bool byProgram) {
    if (byProgram) {
        // Just past the end: the program quits before the replay would stop it.
        keepLine("# the program ended by itself", at);
        // For an end at 2'000'000'000 ns this writes "at 2000.000001", while a closed session gets
        // "at 2000.000000".
        keepLine("at " + script::atTime(at + 1), at);
    } else {
        keepLine("# the session was closed", at);
        keepLine("at " + script::atTime(at), at);
    }
}

void RecordingWriter::keepLine(const std::string& line, Nanoseconds at) {
    // Room for the two lines that stop a full recording.
    constexpr std::size_t stopRoom = 160;
    if (full) return;
    // The 1 is the newline. With a limit of 1000 bytes, a 20-character line is kept while at most
    // 819 bytes are in the file: 819 + 21 + 160 = 1000.
    if (bytesWritten + line.size() + 1 + stopRoom <= mostBytes) {
        writeLine(line);
        return;
    }
    // Set once and never cleared, so the notice below is printed a single time. The two closing
    // lines go straight to writeLine, because keepLine would now drop them.
    full = true;
    writeLine("# the recording stops here: it holds the most a recording may, " + std::to_string(mostBytes) + " bytes");
    writeLine("at " + script::atTime(at));
    std::fprintf(stderr, "%s: the recording %s is full (%zu bytes): the rest of this session is not recorded\n",
                 programName(), file.c_str(), mostBytes);
}

bool RecordingWriter::writeLine(const std::string& line) {
    if (out < 0 || failed) return false;
    const std::string whole = line + '\n';
    // One write: the line is in the file whole, or (a full disk) as much of it as fitted.
    ssize_t wrote;
    // A signal may interrupt the write before any byte is taken, and then the same line is tried
    // again.
    do {
        wrote = ::write(out, whole.data(), whole.size());
    } while (wrote < 0 && errno == EINTR);
    if (wrote == static_cast<ssize_t>(whole.size())) {
        bytesWritten += whole.size();
        return true;
    }
    // A short write is not an error to the system and leaves errno alone, so a cause is set for
    // the messages that read it.
    if (wrote >= 0) errno = ENOSPC;
    // Failure is final: a later line would otherwise be joined to the end of a torn one.
    failed = true;
    // Before the header is complete the constructor reports the failure by throwing, so nothing is
    // printed here.
    if (started) std::fprintf(stderr, "%s: cannot write the recording %s any more: %s\n", programName(), file.c_str(),
                     std::strerror(errno));
    return false;
}

std::filesystem::path defaultRecordingPath() {
    const std::filesystem::path base = userFolder("XDG_STATE_HOME", ".local/state");
    if (base.empty()) return {};
    // Sessions started in the same second get the same path here. The writer's constructor then
    // numbers the later ones.
    return base / "zoltbikes" / "recordings" / ("zoltbikes-" + timeNow("%Y%m%d-%H%M%S", false) + ".txt");
}

}  // namespace platform
