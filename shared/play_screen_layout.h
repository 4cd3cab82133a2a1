// Where the parts of the play screen lie, in whole-screen pixels: the two
// riders' windows and the radar map.
#pragma once

// A rectangle, edges included.
struct ScreenBox {
    int left;
    int top;
    int right;
    int bottom;
};

// By player number ([0] unused): 321x67 pixels each.
constexpr ScreenBox riderWindows[3] = {{0, 0, 0, 0}, {160, 1, 480, 67}, {160, 132, 480, 198}};

// Lattice point (x, y) is shown as the pixel (RadarX(x), RadarY(y)) and the
// one to its right.
inline int RadarX(int x) { return 260 + 2 * x; }
inline int RadarY(int y) { return 70 + y; }

// The radar box's outline, drawn on the field's wall lines.
constexpr ScreenBox radarBox{281, 80, 360, 120};
