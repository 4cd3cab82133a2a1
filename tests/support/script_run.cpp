/*
 * Runs the headless program through the shell in a folder of its own, loads the results into
 * memory and deletes the folder. The trace is read before the pictures, because its shot lines
 * name the files to load. Lookups in the finished ScriptRun throw when a shot or trace line is
 * missing, so a test stops there.
 */
#include "tests/support/script_run.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/frames.h"

namespace testing_support {

namespace fs = std::filesystem;

const platform::Frame& ScriptRun::shot(const std::string& name) const {
    const auto found = shots.find(name);
    if (found == shots.end()) throw std::runtime_error("no shot " + name);
    return found->second;
}

double ScriptRun::timeOf(const std::string& event, const std::string& value) const {
    for (const TraceLine& line : trace) {
        if (line.event == event && line.value == value) return line.ms;
    }
    throw std::runtime_error("no " + event + " " + value + " in the trace");
}

ScriptRun RunScript(const fs::path& script, const std::string& options) {
    // Tests of one program run in parallel processes: each run gets its own folder.
    static int runs = 0;
    const fs::path out = fs::temp_directory_path() / ("zolt-run-" + script.stem().string() + "-" +
                                                      std::to_string(getpid()) + "-" + std::to_string(++runs));
    // Process ids get reused, so a folder of the same name may be left from an earlier run.
    fs::remove_all(out);
    // The options go in unquoted so that the shell splits them into separate arguments.
    const std::string command = "./zoltbikes-headless --script '" + script.string() + "' --out '" + out.string() + "' " + options;
    ScriptRun run;
    const int status = std::system(command.c_str());
    // An end by a signal has no exit code and is reported as -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream trace(out / "trace.txt");
    for (std::string line; std::getline(trace, line);) run.traceLines.push_back(line);
    run.trace = ParseTrace(run.traceLines);
    for (const TraceLine& line : run.events("shot")) run.shots[line.value] = ReadFramePng(out / (line.value + ".png"));
    fs::remove_all(out);
    return run;
}

}  // namespace testing_support
