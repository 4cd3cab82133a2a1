// The window program's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/picture_scaling.h"
#include "platform/options/host_options.h"

namespace platform {

// The window takes every shared option.
struct WindowOptions : HostOptions {
    Scaling scaling = Scaling::smooth;
    bool help = false;
    // The options as given, for a recording's header.
    std::string given;
};

// The usage and the options, the computer's levels as the hosts offer them.
std::string windowUsage();

// The options in `args` (the command line after the program's name), or
// none with the reason in `error`.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace platform
