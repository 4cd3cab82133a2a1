// A program started with standard input, output or error closed would hand
// those numbers to the first files it opens, and its messages would land in
// a recording or a trace.
#pragma once

namespace platform {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. Call it
// first thing, before anything opens a file.
void openClosedStandardDescriptors();

}  // namespace platform
