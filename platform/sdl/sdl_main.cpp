// The window program's start: the game on the SDL host.
#include <iostream>

#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

int runOnHost(int, char**, void (*entry)()) {
    std::string whyNot;
    const std::unique_ptr<SdlHost> host = SdlHost::open(whyNot);
    if (!host) {
        std::cerr << "zoltbikes: needs a graphical display (" << whyNot
                  << "); to run without one, use a virtual display (xvfb-run zoltbikes) or the headless runner"
                     " (zoltbikes-headless --script FILE --out DIR)\n";
        return 1;
    }
    return runProgram(*host, entry);
}

}  // namespace platform
