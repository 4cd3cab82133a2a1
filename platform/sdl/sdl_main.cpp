// The window program's start: the game on the SDL host.
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

int runOnHost(int, char**, void (*entry)()) {
    SdlHost host;
    return runProgram(host, entry);
}

}  // namespace platform
