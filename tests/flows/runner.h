// Runs the real zoltbikes-headless on a committed script and reads back what
// it wrote: the trace and the shots, as palette indices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace flows {

struct TraceLine {
    double ms = 0;
    std::string event;  // "tone", "off", "shot", "exit", "end"
    std::string value;  // the Hz, shot name or exit code; empty otherwise
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colours;  // palette indices, row-major
    std::uint8_t at(int x, int y) const { return colours[static_cast<std::size_t>(y) * width + x]; }
    // Pixels of `colour` in the rectangle x1..x2, y1..y2 (inclusive).
    int count(int colour, int x1, int y1, int x2, int y2) const;
    bool sameRegion(const Picture& other, int x1, int y1, int x2, int y2) const;
};

struct ScriptRun {
    int exitStatus = -1;
    std::vector<TraceLine> trace;
    std::map<std::string, Picture> shots;

    const Picture& shot(const std::string& name) const;
    std::vector<TraceLine> events(const std::string& event) const;
    // Time of the first line with this event and value.
    double timeOf(const std::string& event, const std::string& value) const;
};

// Runs tests/flows/scripts/NAME.txt in the build directory.
ScriptRun RunScript(const std::string& name);

}  // namespace flows
