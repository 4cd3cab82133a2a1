// The arena turned into one rider's frame, the only place the heading matters
// to the renderer.
#include "view/view_extract.h"

namespace {

struct Step {
    int dx;
    int dy;
};

// By heading: the step ahead and the step to the rider's right (a quarter
// turn clockwise on the map, so the view is not mirrored).
constexpr Step forwardOf[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr Step rightOf[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// On the field every read stays within 0..59 on both axes.
bool OnField(std::uint8_t coordinate) {
    return coordinate >= firstFieldLine && coordinate <= lastFieldLine;
}

// The edge from (px, py) one step on, found in the cell of its west or north end.
EdgeCode EdgeFrom(const EdgeGrid& edges, int px, int py, Step step) {
    if (step.dx + step.dy < 0) {
        px += step.dx;
        py += step.dy;
    }
    const EdgeCell& cell = edges[px][py];
    return step.dx != 0 ? cell.east : cell.south;
}

void ClearView(ViewCells& cells) {
    for (auto& column : cells) {
        for (ViewCell& cell : column) {
            cell = {};
        }
    }
}

}  // namespace

void ExtractView(const EdgeGrid& edges, Direction heading, std::uint8_t x, std::uint8_t y,
                 ViewCells& cells) {
    if (heading > west || !OnField(x) || !OnField(y)) {
        ClearView(cells);
        return;
    }
    const Step forward = forwardOf[heading];
    const Step right = rightOf[heading];
    for (int lateral = -viewReach; lateral <= viewReach; ++lateral) {
        for (int depth = 1; depth <= viewReach; ++depth) {
            const int px = x + lateral * right.dx + depth * forward.dx;
            const int py = y + lateral * right.dy + depth * forward.dy;
            ViewCell& cell = cells[lateral + viewReach][depth - 1];
            cell.across = EdgeFrom(edges, px, py, right);
            cell.along = EdgeFrom(edges, px, py, forward);
        }
    }
}
