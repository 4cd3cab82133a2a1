// Both modes come from the driver and font files in bgi/.
#include "shared/graphics_modes.h"

#include "platform/graphics/graphics.h"

void EnterMenuGraphics() { initgraph(vgaDriver, vgaHighMode, "bgi"); }

void EnterPlayGraphics() { initgraph(vgaDriver, vgaLowMode, "bgi"); }
