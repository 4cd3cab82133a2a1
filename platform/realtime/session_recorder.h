// Writes a session's keystrokes as a runner script while it runs: a header
// comment, one `at` line per keystroke with the clock at which it entered the
// buffer, a bare `at` line whenever a second of virtual time has passed
// without one, and a last line for the end. Every line is flushed when
// written, so a crash or a closed window loses at most the last second.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/key_timeline.h"
#include "platform/session/computer_option.h"

namespace platform {

class SessionRecorder {
public:
    static constexpr Nanoseconds markEvery = 1'000'000'000;

    // Creates `file` (and the directories above it) and writes the header:
    // version, date and `options` (the command line) in a comment, then the
    // computer riders as the commands that choose them again.
    // Throws std::runtime_error when it cannot.
    SessionRecorder(std::filesystem::path file, const std::string& options,
                    const std::vector<ComputerRequest>& computerRiders = {});

    void entered(const TimedKeystroke& key);
    // The clock stands at `now`.
    void clockAt(Nanoseconds now);
    // The session ended at `at`: the host stopped it (the replay stops there
    // too), or the program ended by itself (the replay lets it).
    void ended(Nanoseconds at, bool byProgram);

    const std::filesystem::path& path() const { return file; }

private:
    void writeLine(const std::string& line);

    struct FileCloser {
        void operator()(std::FILE* open) const { std::fclose(open); }
    };

    std::filesystem::path file;
    std::unique_ptr<std::FILE, FileCloser> out;
    Nanoseconds lastLineAt = 0;
    bool failed = false;
};

// Where a session goes when every session is recorded:
// $XDG_STATE_HOME/zoltbikes/recordings (~/.local/state/... without it),
// named by the local date and time it started.
std::filesystem::path defaultRecordingPath();

}  // namespace platform
