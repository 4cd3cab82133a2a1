// Parsing the window program's options.
#include "platform/sdl/window_options.h"

namespace platform {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string& error) {
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
        } else if (args[i] == "--scale") {
            const std::string mode = i + 1 < args.size() ? args[++i] : "";
            if (mode == "smooth") {
                options.scaling = Scaling::smooth;
            } else if (mode == "integer") {
                options.scaling = Scaling::integer;
            } else {
                error = mode.empty() ? "--scale needs smooth or integer" : "unknown scaling '" + mode + "'";
                return std::nullopt;
            }
        } else if (args[i] == "--computer") {
            const auto request = parseComputerOption(i + 1 < args.size() ? args[++i] : "", error);
            if (!request) return std::nullopt;
            options.computerRiders.push_back(*request);
        } else if (auto network = net::readNetOption(args, i, error); network && !options.network) {
            options.network = network;
            --i;  // it moved past its words
        } else {
            if (error.empty()) error = network ? "only one of --host and --join" : "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    // The other machine would not know of the computer's keys.
    if (options.network && !options.computerRiders.empty()) {
        error = "--computer cannot be combined with --host or --join";
        return std::nullopt;
    }
    return options;
}

}  // namespace platform
