// One face of a view cell projected into the rider's window and drawn: wall
// panels filled or outlined (GameSettings.solidWalls, read on every call),
// the other bike as a wheels-and-body figure seen from the side or end-on.
#pragma once

#include <cstdint>

// The fixed perspective at one depth, in whole pixels.
struct DepthScale {
    int halfHeight;    // a panel's reach above and below the horizon
    int lateralScale;  // pixels per lattice step sideways
    int wheelRadius;
};

// Depths 1..11 (11 only as the far edge of an along face, without wheels).
DepthScale ScaleAtDepth(int depth);

// Colour of an edge code 1..5: the owner's, or light grey for the wall.
int OwnerColour(std::int16_t code);

// Window coordinates: the view pass has set a 321x67 clipping viewport whose
// centre of view is (160, 33). lateral -10..10, depth 1..10, code 1..5.
// Solid faces leave the fill style solid black; outline faces leave it alone.
void DrawAcrossFace(std::int16_t lateral, std::int16_t depth, std::int16_t code);
void DrawAlongFace(std::int16_t lateral, std::int16_t depth, std::int16_t code);
