// The window program's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/net_options.h"
#include "platform/realtime/picture_scaling.h"
#include "platform/session/computer_option.h"

namespace platform {

struct WindowOptions {
    Scaling scaling = Scaling::smooth;
    bool help = false;
    std::vector<ComputerRequest> computerRiders;
    std::optional<net::NetOptions> network;
    std::filesystem::path recordTo;    // --record FILE, or the default place with --record-all
    std::filesystem::path replayFrom;  // --replay FILE
    // The options as given, for a recording's header.
    std::string given;
};

inline constexpr const char* windowUsage =
    "usage: zoltbikes [--scale smooth|integer] [--computer PLAYER[:LEVEL[:SEED]]]...\n"
    "                 [--host [PORT] | --join ADDRESS[:PORT]]\n"
    "                 [--record FILE | --record-all | --replay FILE]\n"
    "  --scale smooth   fill the window at 4:3, pixel edges softened (the default)\n"
    "  --scale integer  every pixel a block of whole screen pixels, as near 4:3 as\n"
    "                   that allows, on black\n"
    "  --computer P[:L[:S]]  the computer rides player P (1 or 2) at level L (1 to 5,\n"
    "                   3 when left out), its own random numbers from seed S;\n"
    "                   give it twice for two computer riders\n"
    "  --host [PORT]    host a match against another machine, as player 1, on UDP\n"
    "                   PORT (default 47017; 0: any free port)\n"
    "  --join ADDRESS[:PORT]\n"
    "                   join the match hosted at ADDRESS, as player 2\n"
    "  --record FILE    record the session into FILE, as a runner script\n"
    "  --record-all     record it into $XDG_STATE_HOME/zoltbikes/recordings/\n"
    "  --replay FILE    watch a recording (hold Esc for a second to leave)\n";

// The options in `args` (the command line after the program's name), or
// none with the reason in `error`.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace platform
