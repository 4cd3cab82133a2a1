// Every modelled duration of the emulated PC, in one place. The pace of the
// game comes from these: a tick lasts its drawing plus its pause, the
// explosion lasts as long as its 30000 steps of draws, tones and pixels.
//
// Calibrated to a period 16-colour VGA PC, where a library call went
// through the driver's dispatch and planar video memory was slow to write:
//   clearing one 321x67 play window (a bar of 21507 pixels)   1.0 ms
//   a frame with solid trails close beside the rider          about 10 ms
//   one putpixel                                               32 us
//   one explosion step (4 random numbers, a tone, a pixel)     50 us, so
//   30000 steps last 1.5 s and 10000 steps 0.5 s.
// Lines and strokes cost far more per pixel than fills, which the hardware
// wrote eight pixels at a time; outlined walls are still the cheaper choice
// because they touch so few pixels.
#pragma once

#include <cstdint>

namespace platform::timing {

using Ns = std::int64_t;

// Graphics: a fixed cost per call plus a cost per pixel written after
// clipping. The build writes these into the driver file EGAVGA.BGI, and the
// graphics layer charges the values it loaded from there.
struct DrawingCosts {
    Ns callNs;        // any graphics call, state setters included
    Ns putpixelNs;    // one putpixel, on top of callNs
    Ns fillPixelNs;   // each pixel of a bar, fillpoly or fillellipse fill
    Ns linePixelNs;   // each pixel of a line, outline, arc or stroke
    Ns shapeSetupNs;  // polygon or ellipse set-up, on top of callNs
    Ns clearPixelNs;  // each pixel of cleardevice
    Ns modeSwitchNs;  // initgraph or closegraph
};

constexpr DrawingCosts drawingCosts{
    .callNs = 4'000,
    .putpixelNs = 28'000,
    .fillPixelNs = 45,
    .linePixelNs = 400,
    .shapeSetupNs = 40'000,
    .clearPixelNs = 10,
    .modeSwitchNs = 50'000'000,
};

// Services: small fixed costs, so that polling loops advance the clock.
constexpr Ns keyboardCallNs = 5'000;
constexpr Ns speakerCallNs = 10'000;
constexpr Ns randomCallNs = 2'000;

// Vertical retrace rates of the two modes.
constexpr int highModeRefreshHz = 60;  // 640x480
constexpr int lowModeRefreshHz = 70;   // 640x200

}  // namespace platform::timing
