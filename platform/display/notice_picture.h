// Screens of the host's own, for what it has to say outside the program:
// waiting for the other machine, why a match between two ended. Lines of
// text centred on the black 640x480 screen, in our own font.
#pragma once

#include <string>
#include <vector>

#include "platform/machine/frame.h"

namespace platform {

// The first line in white, the others in light green; characters other
// than printable ASCII are left out.
Frame noticePicture(const std::vector<std::string>& lines);

}  // namespace platform
