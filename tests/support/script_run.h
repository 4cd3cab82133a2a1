// Runs the real zoltbikes-headless on a script and reads back what it
// wrote: the trace and the shots, as palette indices.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/machine/frame.h"
#include "tests/support/trace.h"

namespace testing_support {

struct ScriptRun {
    int exitStatus = -1;
    std::vector<std::string> traceLines;  // as written, for the golden traces
    std::vector<TraceLine> trace;
    std::map<std::string, platform::Frame> shots;

    const platform::Frame& shot(const std::string& name) const;
    std::vector<TraceLine> events(const std::string& event) const { return Events(trace, event); }
    // Time of the first line with this event and value.
    double timeOf(const std::string& event, const std::string& value) const;
};

// Runs `script` in the working directory, which must hold the runner and bgi/,
// with the runner's other command-line options if any.
ScriptRun RunScript(const std::filesystem::path& script, const std::string& options = "");

}  // namespace testing_support
