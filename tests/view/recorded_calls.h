// Building and printing recorded graphics calls in view tests.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics_recorder.h"

inline platform::GraphicsCall Call(std::string name, std::vector<int> args) {
    return {std::move(name), std::move(args), ""};
}

namespace platform {
// Readable failure messages; internal so it cannot clash with other helpers.
[[maybe_unused]] static void PrintTo(const GraphicsCall& call, std::ostream* out) {
    *out << call.name << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        *out << (i ? ", " : "") << call.args[i];
    }
    *out << ")";
}
}  // namespace platform
