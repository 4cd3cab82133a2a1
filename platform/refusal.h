// The shape of every refusal of outside bytes (run-time files, the key map):
// the reason goes to `why` and the answer is false.
#pragma once

#include <string>
#include <utility>

namespace platform {

inline bool refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

}  // namespace platform
