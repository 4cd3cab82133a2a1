// Parsing the window program's options.
#include "platform/sdl/window_options.h"

#include "platform/files/refusal.h"
#include "platform/realtime/session_recorder.h"

namespace platform {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string& error) {
    WindowOptions options;
    // Recording and replaying, at most one of them once.
    int sessions = 0;
    for (const std::string& arg : args) options.given += (options.given.empty() ? "" : " ") + arg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool takesFile = args[i] == "--record" || args[i] == "--replay";
        if (takesFile && (i + 1 == args.size() || args[i + 1].empty())) {
            error = args[i] + " needs a file";
            return std::nullopt;
        }
        if (args[i] == "--record") {
            options.recordTo = args[++i];
            ++sessions;
        } else if (args[i] == "--record-all") {
            options.recordTo = defaultRecordingPath();
            ++sessions;
        } else if (args[i] == "--replay") {
            options.replayFrom = args[++i];
            ++sessions;
        } else if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
        } else if (args[i] == "--scale") {
            const std::string mode = i + 1 < args.size() ? args[++i] : "";
            if (mode == "smooth") {
                options.scaling = Scaling::smooth;
            } else if (mode == "integer") {
                options.scaling = Scaling::integer;
            } else {
                error = mode.empty() ? "--scale needs smooth or integer" : "unknown scaling " + quotedWord(mode);
                return std::nullopt;
            }
        } else if (args[i] == "--computer") {
            const auto request = parseComputerOption(i + 1 < args.size() ? args[++i] : "", error);
            if (!request || !addComputerRequest(options.computerRiders, *request, error)) return std::nullopt;
        } else if (auto network = net::readNetOption(args, i, error); network && !options.network) {
            options.network = network;
            --i;  // it moved past its words
        } else {
            if (error.empty()) error = network ? "only one of --host and --join" : "unknown option " + quotedWord(args[i]);
            return std::nullopt;
        }
    }
    // The other machine would not know of the computer's keys.
    if (options.network && !options.computerRiders.empty()) {
        error = "--computer cannot be combined with --host or --join";
        return std::nullopt;
    }
    if (sessions > 1) {
        error = "one of --record, --record-all and --replay, once";
        return std::nullopt;
    }
    // A recording says itself who rode.
    if (!options.replayFrom.empty() && (options.network || !options.computerRiders.empty())) {
        error = "--replay cannot be combined with --computer, --host or --join";
        return std::nullopt;
    }
    return options;
}

}  // namespace platform
