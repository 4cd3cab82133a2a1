// The host's real time, on the one steady clock that the pacing, the key
// repeat and the audio thread all share.
#pragma once

#include <chrono>

#include "platform/machine/host.h"

namespace platform {

inline Nanoseconds realNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
