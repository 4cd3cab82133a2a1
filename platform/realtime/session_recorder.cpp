// The recording file.
#include "platform/realtime/session_recorder.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "platform/session/script.h"
#include "platform/session/version.h"

namespace platform {

namespace {

// Writes a session as script text, line by line, and picks the default place for it. The
// constructor opens the file and writes the header and the computer riders; after that, entered
// and clockAt add timed lines and share lastLineAt, so marks appear only in quiet stretches. All
// output goes through writeLine, which gives up for good after the first failure.
std::string timeNow(const char* format, bool utc) {
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    if (utc) {
        gmtime_r(&seconds, &parts);
    } else {
        localtime_r(&seconds, &parts);
    }
    char text[64];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so it is
    // not read then.
    return std::strftime(text, sizeof text, format, &parts) ? text : "";
}

}  // namespace

SessionRecorder::SessionRecorder(std::filesystem::path path, const std::string& options,
                                 const std::vector<ComputerRequest>& computerRiders)
    : file(std::move(path)) {
    std::error_code error;
    // The error is not looked at here: if the directory is missing, fopen fails and the
    // constructor throws.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    out.reset(std::fopen(file.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write the recording " + file.string());
    writeLine("# ZoltBikes " + std::string(programVersion()) + " recording, made " +
              timeNow("%Y-%m-%d %H:%M:%S UTC", true));
    writeLine("# options: " + (options.empty() ? std::string("none") : options));
    writeLine("# Play it with zoltbikes-headless --script FILE --out DIR, or watch it with zoltbikes --replay FILE.");
    for (const ComputerRequest& rider : computerRiders) {
        writeLine("computer " + std::to_string(rider.player) + " " + std::to_string(rider.choice.level) + " " +
                  std::to_string(rider.choice.seed));
    }
}

void SessionRecorder::entered(const TimedKeystroke& key) {
    writeLine("at " + script::atTime(key.at) + " " + script::keyName(key.key));
    lastLineAt = key.at;
}

void SessionRecorder::clockAt(Nanoseconds now) {
    // Counts from the last line of either kind: after a key at 0.4 s, the next bare mark comes at
    // 1.4 s at the earliest.
    if (now - lastLineAt < markEvery) return;
    writeLine("at " + script::atTime(now));
    lastLineAt = now;
}

void SessionRecorder::ended(Nanoseconds at, bool byProgram) {
    if (byProgram) {
        // Just past the end: the program quits before the replay would stop it.
        writeLine("# the program ended by itself");
        writeLine("at " + script::atTime(at + 1));
    } else {
        writeLine("# the session was closed");
        writeLine("at " + script::atTime(at));
    }
}

void SessionRecorder::writeLine(const std::string& line) {
    // After one failure the session goes on unrecorded, and the message below is printed only
    // once.
    if (failed) return;
    if (std::fputs((line + '\n').c_str(), out.get()) < 0 || std::fflush(out.get()) != 0) {
        failed = true;
        std::fprintf(stderr, "zoltbikes: cannot write the recording %s any more\n", file.c_str());
    }
}

std::filesystem::path defaultRecordingPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    // An empty variable counts as unset, here and for HOME, which falls back to the current
    // directory.
    if (state && *state) {
        base = state;
    } else {
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "state";
    }
    return base / "zoltbikes" / "recordings" / ("zoltbikes-" + timeNow("%Y%m%d-%H%M%S", false) + ".txt");
}

}  // namespace platform
