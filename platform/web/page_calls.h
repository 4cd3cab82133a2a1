// The numbers the page's JavaScript passes to the program's entry points
// (zolt_key's flags, zolt_pad's events) and the browser's numbering of a
// pad's buttons. page/host_side.js holds what this makes between its BEGIN
// and END page calls lines (written by tests/platform/web/page_tables_test.cpp
// under ZOLT_UPDATE_GOLDENS=1).
#pragma once

#include "platform/input/pad_buttons.h"

namespace platform {

// zolt_key's flags, or-ed.
enum PageKeyFlag : int { keyDown = 1, keyRepeat = 2, shiftHeld = 4, ctrlHeld = 8, altHeld = 16, metaHeld = 32, capsLockOn = 64 };

// zolt_pad's events.
enum class PagePadEvent : int { attached, detached, button, stick };

// The browser's standard mapping of a pad's buttons, by their place.
constexpr PadDeviceButton standardMappingButtons[] = {
    {0, PadButton::south},        {1, PadButton::east},           {2, PadButton::west},      {3, PadButton::north},
    {4, PadButton::leftShoulder}, {5, PadButton::rightShoulder},  {8, PadButton::back},      {9, PadButton::start},
    {12, PadButton::dpadUp},      {13, PadButton::dpadDown},      {14, PadButton::dpadLeft}, {15, PadButton::dpadRight},
};

}  // namespace platform
