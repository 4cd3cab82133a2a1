// The window program's start: the game on the SDL host.
#include <iostream>

#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_options.h"

namespace platform {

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
    std::string whyNot;
    const std::unique_ptr<SdlHost> host = SdlHost::open(whyNot, options->scaling);
    if (!host) {
        std::cerr << "zoltbikes: needs a graphical display (" << whyNot
                  << "); to run without one, use a virtual display (xvfb-run zoltbikes) or the headless runner"
                     " (zoltbikes-headless --script FILE --out DIR)\n";
        return 1;
    }
    const auto play = [&] {
        chooseComputerRiders(options->computerRiders);
        entry();
    };
    if (options->network) {
        try {
            switch (host->startNetworkPlay(*options->network, whyNot)) {
            case SdlHost::NetworkStart::failed: std::cerr << "zoltbikes: " << whyNot << '\n'; return 1;
            case SdlHost::NetworkStart::started: {
                const int code = runProgram(*host, play);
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
    return runProgram(*host, play);
}

}  // namespace platform
