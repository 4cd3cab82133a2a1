// Writes a run's keystrokes as a runner script while it runs: a header
// comment, one `at` line per keystroke with the clock at which it entered the
// buffer, a bare `at` line whenever a second of virtual time has passed
// without one, and a last line for the end. Every line goes to the file in
// one write when it happens, so a crash or a closed window loses at most the
// last second, and a full disk cuts the file between lines wherever the
// system allows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/machine/key_timeline.h"
#include "platform/scripts/computer_option.h"

namespace platform {

class RecordingWriter {
public:
    static constexpr Nanoseconds markEvery = 1'000'000'000;

    // Creates `file` (and the directories above it) and writes the header:
    // version, date and `options` (the command line) in a comment, then the
    // computer riders as the commands that choose them again. A file that is
    // there already is never written into: "-2", "-3"... is added to the
    // name instead (path() tells the one taken). Throws std::runtime_error
    // when it cannot, or when `file` names something other than a file.
    // Bots' players get a botkeys line: the replay takes their turns from
    // the botkey lines the recorder writes for every key of theirs.
    RecordingWriter(std::filesystem::path file, const std::string& options,
                    const std::vector<ComputerRequest>& computerRiders = {}, const std::vector<int>& botPlayers = {});
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void entered(const TimedKeystroke& key);
    // The clock stands at `now`.
    void clockAt(Nanoseconds now);
    // The session ended at `at`: the host stopped it (the replay stops there
    // too), or the program ended by itself (the replay lets it).
    void ended(Nanoseconds at, bool byProgram);

    // A recording holds at most this many bytes, the most its readers take
    // (maxScriptBytes unless set): once the next line would not fit, one line
    // says it stops there and one ends it at that time, and nothing more is
    // written.
    void limitTo(std::size_t bytes) { mostBytes = bytes; }

    const std::filesystem::path& path() const { return file; }
    // The session never became one worth keeping: the file goes, and
    // nothing more is written.
    void discard();

private:
    bool writeLine(const std::string& line);
    // A line of the session, at virtual time `at`, unless the file is full.
    void keepLine(const std::string& line, Nanoseconds at);

    std::filesystem::path file;
    int out = -1;
    bool started = false;  // the header is written: a failure from now on is said as it comes
    Nanoseconds lastLineAt = 0;
    bool failed = false;
    std::size_t bytesWritten = 0;
    std::size_t mostBytes = maxScriptBytes;
    bool full = false;
};

// Where a session goes when every session is recorded:
// $XDG_STATE_HOME/zoltbikes/recordings (~/.local/state/... without it),
// named by the local date and time it started; empty when the user has no
// home folder.
std::filesystem::path defaultRecordingPath();

}  // namespace platform
