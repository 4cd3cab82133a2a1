/*
 * Splits trace lines at white space into time, event and value, and selects the records of one
 * event. The Events overload for raw lines parses them first and then filters.
 */
#include "tests/support/trace.h"

#include <sstream>

namespace testing_support {

std::vector<TraceLine> ParseTrace(const std::vector<std::string>& lines) {
    std::vector<TraceLine> trace;
    for (const std::string& text : lines) {
        std::istringstream words(text);
        TraceLine line;
        // A line without a third word leaves value empty; of a longer value only the first word is
        // kept.
        words >> line.ms >> line.event >> line.value;
        trace.push_back(line);
    }
    return trace;
}

std::vector<TraceLine> Events(const std::vector<TraceLine>& trace, const std::string& event) {
    std::vector<TraceLine> found;
    for (const TraceLine& line : trace) {
        if (line.event == event) found.push_back(line);
    }
    return found;
}

std::vector<TraceLine> Events(const std::vector<std::string>& lines, const std::string& event) {
    return Events(ParseTrace(lines), event);
}

}  // namespace testing_support
