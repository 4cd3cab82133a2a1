// Latching the visible page.
#include "platform/display/frame_latch.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/machine/timing_model.h"

namespace platform {

bool FrameLatch::latch() {
    const Picture picture = visiblePicture();
    // Without pixels the size is 0 by 0 and the range empty, so a blank picture is latched once
    // and then counts as unchanged.
    const int width = picture.pixels ? picture.width : 0;
    const int height = picture.pixels ? picture.height : 0;
    const std::uint8_t* pixels = picture.pixels;
    const std::uint8_t* end = pixels + static_cast<std::size_t>(width) * height;
    // The size is compared too, as 320x200 and 200x320 hold equally many pixels and could match
    // byte for byte.
    const bool same = width == latched.width && height == latched.height &&
                      std::equal(pixels, end, latched.pixels.begin(), latched.pixels.end());
    if (same) return false;
    latched.width = width;
    latched.height = height;
    latched.pixels.assign(pixels, end);
    return true;
}

int retraceHz() {
    const int hz = refreshRateHz();
    return hz > 0 ? hz : timing::lowModeRefreshHz;
}

}  // namespace platform
