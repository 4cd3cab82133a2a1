// A recording is a runner script whose keys do not depend on how the program
// ran: key, wait and at lines, and a bot's turns as botkey lines (shots are
// the runner's and mean nothing here).
// Hosts that play one without the runner turn it into a key timeline.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/key_timeline.h"
#include "platform/scripts/computer_option.h"
#include "platform/scripts/script_reader.h"

namespace platform {

// A recording's keys, read from its text as they are wanted, in the order
// the runner would push them, stamped with when it would.
class RecordedKeys {
public:
    RecordedKeys() = default;
    explicit RecordedKeys(script::ScriptReader script) : reader(std::move(script)) {}
    // The next key; none after the last.
    std::optional<TimedKeystroke> next();

private:
    script::ScriptReader reader;
    script::Command command;  // the line the keys come from
    std::size_t taken = 0;
    Nanoseconds scriptTime = 0;
};

struct Recording {
    RecordedKeys keys;
    // The runner stops the program at the first advance that reaches it.
    Nanoseconds endsAt = 0;
    // Applied when the program starts.
    std::vector<ComputerRequest> computerRiders;
    // Players whose bot's turns are among the keys (chooseReplayedBots).
    std::vector<int> replayedBots;
    // Not empty when the recording was cut short: the one line that says
    // where it stops, for the player to see.
    std::string notice;
};

// Throws ScriptError naming a bad line, or an untilkey (which only the
// runner can play, since it waits on the program).
Recording recordingFromScript(std::string text);

// The recording in `file`, or none with why not in one line naming the file
// (not a regular file, too large, empty, or the bad line).
std::optional<Recording> loadRecording(const std::filesystem::path& file, std::string& whyNot);

}  // namespace platform
