// What the monitor shows: the visible page as it was at the last retrace.
// Real-time hosts latch it at every retrace on the virtual clock and redraw
// only when it changed.
#pragma once

#include "platform/machine/frame.h"

namespace platform {

class FrameLatch {
public:
    // Latches the visible page; true when the frame changed.
    bool latch();
    const Frame& frame() const { return latched; }

private:
    Frame latched;
};

// The open mode's retrace rate; the text screen retraces at the low mode's
// rate, as VGA text modes did.
int retraceHz();

}  // namespace platform
