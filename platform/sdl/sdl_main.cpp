// The window program's start: the game on the SDL host, recording or
// replaying when asked.
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/host.h"
#include "platform/realtime/session_recorder.h"
#include "platform/recording.h"
#include "platform/script.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_options.h"

namespace platform {

namespace {

// The replay's keys, or none having said why not.
std::optional<Recording> loadReplay(const std::filesystem::path& file) {
    const std::optional<std::string> text = readWholeFile(file);
    if (!text) {
        std::cerr << "zoltbikes: cannot read " << file.string() << '\n';
        return std::nullopt;
    }
    try {
        return recordingFromScript(*text);
    } catch (const ScriptError& bad) {
        std::cerr << "zoltbikes: " << file.string() << ": " << bad.what() << '\n';
        return std::nullopt;
    }
}

// The recorder asked for (null for none), or none having said why not.
std::optional<std::unique_ptr<SessionRecorder>> openRecorder(const WindowOptions& options) {
    if (options.recordTo.empty()) return std::unique_ptr<SessionRecorder>();
    try {
        auto recorder = std::make_unique<SessionRecorder>(options.recordTo, options.given, options.computerRiders);
        std::cerr << "zoltbikes: recording to " << recorder->path().string() << '\n';
        return recorder;
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes: " << failed.what() << '\n';
        return std::nullopt;
    }
}

}  // namespace

int runOnHost(int argc, char** argv, void (*entry)()) {
    std::string error;
    const std::optional<WindowOptions> options = parseWindowOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "zoltbikes: " << error << '\n' << windowUsage;
        return 2;
    }
    if (options->help) {
        std::cout << windowUsage;
        return 0;
    }
    std::optional<Recording> replay;
    if (!options->replayFrom.empty()) {
        replay = loadReplay(options->replayFrom);
        if (!replay) return 2;
    }
    const std::optional<std::unique_ptr<SessionRecorder>> recorder = openRecorder(*options);
    if (!recorder) return 2;
    std::string whyNot;
    const std::unique_ptr<SdlHost> host =
        SdlHost::open(whyNot, options->scaling, {recorder->get(), replay ? &*replay : nullptr});
    if (!host) {
        std::cerr << "zoltbikes: needs a graphical display (" << whyNot
                  << "); to run without one, use a virtual display (xvfb-run zoltbikes) or the headless runner"
                     " (zoltbikes-headless --script FILE --out DIR)\n";
        return 1;
    }
    const auto play = [&] {
        chooseComputerRiders(replay ? replay->computerRiders : options->computerRiders);
        entry();
    };
    if (options->network) {
        try {
            switch (host->startNetworkPlay(*options->network, whyNot)) {
            case SdlHost::NetworkStart::failed: std::cerr << "zoltbikes: " << whyNot << '\n'; return 1;
            case SdlHost::NetworkStart::started: {
                const int code = runProgram(*host, play);
                host->sessionEnded();
                if (!host->networkPlayEnded()) {
                    host->leaveNetworkPlay();
                    return code;
                }
                break;
            }
            case SdlHost::NetworkStart::ended: break;
            }
            host->leaveNetworkPlay();
        } catch (const ProgramStop&) {
            return 0;  // the window was closed
        }
    }
    const int code = runProgram(*host, play);
    host->sessionEnded();
    return code;
}

}  // namespace platform
