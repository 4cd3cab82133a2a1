// The runner's trace read back: one record per line ("12.345 tone 256").
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct TraceLine {
    double ms = 0;
    std::string event;  // "tone", "off", "shot", "exit", "end"
    std::string value;  // the Hz, shot name or exit code; empty otherwise
};

std::vector<TraceLine> ParseTrace(const std::vector<std::string>& lines);
// The lines of one event, in order.
std::vector<TraceLine> Events(const std::vector<TraceLine>& trace, const std::string& event);
std::vector<TraceLine> Events(const std::vector<std::string>& lines, const std::string& event);

}  // namespace testing_support
