// The numbers the page's JavaScript passes to the program's entry points
// (zolt_key's flags, zolt_pad's events and controls) and the browser's
// numbering of a pad's buttons. page/host_side.js and page/pads.js hold what
// this makes between their BEGIN and END lines (written by
// tests/platform/web/page_tables_test.cpp under ZOLT_UPDATE_GOLDENS=1).
#pragma once

#include "platform/input/pad_buttons.h"

namespace platform {

// zolt_key's flags, or-ed.
enum PageKeyFlag : int { keyDown = 1, keyRepeat = 2, shiftHeld = 4, ctrlHeld = 8, altHeld = 16, metaHeld = 32, capsLockOn = 64 };

// zolt_pad's events.
enum class PagePadEvent : int { attached, detached, control, stick };

// The browser's standard mapping of a pad's buttons, by their place: the
// page binds them as padBindings says.
constexpr PadDeviceButton standardMappingButtons[] = {
    {0, PadButton::south},        {1, PadButton::east},           {2, PadButton::west},      {3, PadButton::north},
    {4, PadButton::leftShoulder}, {5, PadButton::rightShoulder},  {8, PadButton::back},      {9, PadButton::start},
    {12, PadButton::dpadUp},      {13, PadButton::dpadDown},      {14, PadButton::dpadLeft}, {15, PadButton::dpadRight},
};

}  // namespace platform
