// Where the runner's own program lies: an installed runner's bgi/ lies there.
#pragma once

#include <string>

namespace platform {

// The directory of the running program (natively the executable, under node
// the runner's script); empty when it cannot be told.
std::string runnerDirectory();

}  // namespace platform
