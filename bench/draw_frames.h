// The play tick's drawing as the benchmarks draw it: frames of the shapes
// the face drawers make, drawn through the graphics calls with their state
// calls, and each frame's lower bound, memset of exactly the runs of pixels
// it writes. A dense frame: both 321x67 windows cleared, then in each a
// field of walls (every depth 1..10 and lateral -10..10, the across face as
// a bar or rectangle, the along face as a quadrilateral to depth d + 1, far
// to near) and two side-on bikes (two wheels and a body), filled or
// outlined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drawing {

struct Shape {
    enum Kind { clear, across, along, wheel, body } kind;
    int x1, y1, x2, y2, x3, y3;  // bar corners, a wheel's centre and radius,
                                 // or the first three corners of a polygon
    int x4, y4;                  // the fourth corner of an along face
    int colour;
    int windowTop;  // page row of the window's top
};

// Both windows with `percent` of their walls: the first ones in drawing
// order, or (spread) every one whose share of the list crosses a whole
// percent step.
std::vector<Shape> Frame(int percent, bool spread);
// Draws a shape as the face drawers do, with their state calls.
void Draw(const Shape& s, bool solid);

// A run of pixels one shape writes in one page row.
struct Run {
    std::size_t offset, length;
    std::uint8_t colour;
};

struct Bound {
    std::vector<Run> runs;
    std::size_t pixels = 0;
};

// Draws each shape alone in a marker colour (outlines too) and keeps the
// runs it covered.
Bound BoundOf(const std::vector<Shape>& shapes, bool solid);
// The bound: memset of each run into the page the frames are drawn on, so
// that both write the same bytes at the same addresses.
void MemsetRuns(const std::vector<Run>& runs);

// A fresh machine on a null host, in the two-page play mode.
void OpenPlayMode();

}  // namespace drawing
