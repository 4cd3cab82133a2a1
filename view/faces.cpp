// Perspective faces of the first-person view: a fixed table per depth, every
// face symmetric about the horizon, nearer faces simply drawn later.
#include "view/faces.h"

#include <array>

#include "platform/graphics/graphics.h"
#include "shared/arena_grid.h"
#include "shared/settings.h"

namespace {

constexpr int centreX = 160;
constexpr int horizon = 33;
constexpr int lastDepth = 11;

// a / b to the nearest integer, for positive a and b.
constexpr int RoundedQuotient(int a, int b) { return (2 * a + b) / (2 * b); }
// n / 2 to the nearest integer, halves away from zero, so that mirrored
// figures stay mirrored about the line of sight.
constexpr int RoundedHalf(int n) { return n >= 0 ? (n + 1) / 2 : -((1 - n) / 2); }

constexpr auto depthScales = [] {
    std::array<DepthScale, lastDepth + 1> table{};
    for (int depth = 1; depth <= lastDepth; ++depth) {
        table[depth] = {RoundedQuotient(60, 2 * depth), RoundedQuotient(100, depth), 24 / depth};
    }
    return table;
}();

struct Point {
    int x;
    int y;
};

bool IsBike(std::int16_t code) { return code == bikeOfPlayer1 || code == bikeOfPlayer2; }

// Every solid face ends on a solid black fill: the window clears rely on it.
void EndSolidFace(bool solid) {
    if (solid) {
        setfillstyle(solidFill, black);
    }
}

void BeginWall(int colour, bool solid) {
    setcolor(colour);
    if (solid) {
        setfillstyle(solidFill, colour);
    }
}

// Solid bikes are filled in the owner's colour with black outlines.
void BeginBike(int colour, bool solid) {
    setcolor(solid ? black : colour);
    if (solid) {
        setfillstyle(solidFill, colour);
    }
}

void DrawQuad(Point p0, Point p1, Point p2, Point p3, bool solid) {
    if (solid) {
        const int points[] = {p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y};
        fillpoly(4, points);
    } else {
        const int points[] = {p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p0.x, p0.y};
        drawpoly(5, points);
    }
}

// The bike's body, drawn last so that it covers the wheels' upper parts.
void DrawBody(Point apex, Point base1, Point base2, bool solid) {
    const int points[] = {apex.x, apex.y, base1.x, base1.y, base2.x, base2.y, apex.x, apex.y};
    if (solid) {
        fillpoly(4, points);
    } else {
        drawpoly(4, points);
    }
}

void DrawWheel(Point centre, int radius, bool solid) {
    if (solid) {
        fillellipse(centre.x, centre.y, radius, radius);
    } else {
        ellipse(centre.x, centre.y, 0, 360, radius, radius);
    }
}

void DrawSideBike(Point apex, Point wheel1, Point wheel2, int radius, int colour) {
    const bool solid = GameSettings.solidWalls;
    BeginBike(colour, solid);
    DrawWheel(wheel1, radius, solid);
    DrawWheel(wheel2, radius, solid);
    DrawBody(apex, wheel1, wheel2, solid);
    EndSolidFace(solid);
}

// A bike straight ahead, whose side panel would collapse to a line: a block
// for the rear and a triangle above it.
void DrawEndOnBike(int halfHeight, int colour) {
    const bool solid = GameSettings.solidWalls;
    const int blockLeft = centreX - halfHeight / 2;
    const int blockRight = centreX + halfHeight / 2;
    const int blockTop = horizon + 2 + halfHeight / 2;
    const int blockBottom = horizon + halfHeight;
    BeginBike(colour, solid);
    if (solid) {
        bar(blockLeft, blockTop, blockRight, blockBottom);
    } else {
        rectangle(blockLeft, blockTop, blockRight, blockBottom);
    }
    const int baseY = horizon + halfHeight / 2;
    DrawBody({centreX, horizon - halfHeight}, {centreX + 2 * (halfHeight / 3), baseY},
             {centreX - 2 * (halfHeight / 3), baseY}, solid);
    EndSolidFace(solid);
}

}  // namespace

DepthScale ScaleAtDepth(int depth) { return depthScales[depth]; }

int OwnerColour(std::int16_t code) {
    switch (code) {
    case trailOfPlayer1:
    case bikeOfPlayer1:
        return lightBlue;
    case trailOfPlayer2:
    case bikeOfPlayer2:
        return yellow;
    case arenaWall:
        return lightGrey;
    default:
        return black;
    }
}

void DrawAcrossFace(std::int16_t lateral, std::int16_t depth, std::int16_t code) {
    const DepthScale& scale = depthScales[depth];
    const int x1 = centreX + lateral * scale.lateralScale;
    const int x2 = centreX + (lateral + 1) * scale.lateralScale;
    const int top = horizon - scale.halfHeight;
    const int bottom = horizon + scale.halfHeight;
    const int colour = OwnerColour(code);
    if (IsBike(code)) {
        const Point apex{centreX + RoundedHalf((2 * lateral + 1) * scale.lateralScale), top};
        DrawSideBike(apex, {x1, bottom}, {x2, bottom}, scale.wheelRadius, colour);
        return;
    }
    const bool solid = GameSettings.solidWalls;
    BeginWall(colour, solid);
    if (solid) {
        bar(x1, top, x2, bottom);
    } else {
        rectangle(x1, top, x2, bottom);
    }
    EndSolidFace(solid);
}

void DrawAlongFace(std::int16_t lateral, std::int16_t depth, std::int16_t code) {
    const DepthScale& nearScale = depthScales[depth];
    const DepthScale& farScale = depthScales[depth + 1];
    const int colour = OwnerColour(code);
    if (IsBike(code) && lateral == 0) {
        DrawEndOnBike(nearScale.halfHeight, colour);
        return;
    }
    const int nearX = lateral * nearScale.lateralScale;
    const int farX = lateral * farScale.lateralScale;
    const Point nearTop{centreX + nearX, horizon - nearScale.halfHeight};
    const Point farTop{centreX + farX, horizon - farScale.halfHeight};
    const Point farBottom{centreX + farX, horizon + farScale.halfHeight};
    const Point nearBottom{centreX + nearX, horizon + nearScale.halfHeight};
    if (IsBike(code)) {
        const Point apex{centreX + RoundedHalf(nearX + farX),
                         horizon - RoundedHalf(nearScale.halfHeight + farScale.halfHeight)};
        DrawSideBike(apex, nearBottom, farBottom, nearScale.wheelRadius, colour);
        return;
    }
    const bool solid = GameSettings.solidWalls;
    BeginWall(colour, solid);
    DrawQuad(nearTop, farTop, farBottom, nearBottom, solid);
    EndSolidFace(solid);
}
