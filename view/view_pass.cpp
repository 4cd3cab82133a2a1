// One rider's window: the surroundings extracted, then painted far to near
// with no other hidden-surface handling.
#include "view/view_pass.h"

#include "platform/graphics/graphics.h"
#include "shared/play_screen_layout.h"
#include "view/faces.h"
#include "view/view_extract.h"

namespace {

void DrawCell(const ViewCells& cells, int lateral, int depth) {
    const ViewCell& cell = CellAt(cells, lateral, depth);
    if (cell.across != emptyEdge) {
        DrawAcrossFace(static_cast<std::int16_t>(lateral), static_cast<std::int16_t>(depth),
                       cell.across);
    }
    if (cell.along != emptyEdge) {
        DrawAlongFace(static_cast<std::int16_t>(lateral), static_cast<std::int16_t>(depth),
                      cell.along);
    }
}

}  // namespace

void DrawRiderView(const EdgeGrid& edges, std::uint8_t row, Direction heading, std::uint8_t x,
                   std::uint8_t y) {
    const ScreenBox& window = riderWindows[row];
    setviewport(window.left, window.top, window.right, window.bottom, 1);
    ViewCells cells;
    ExtractView(edges, heading, x, y, cells);
    // Each side from the outside in, the rider's own line last.
    for (int depth = viewReach; depth >= 1; --depth) {
        for (int lateral = -viewReach; lateral <= -1; ++lateral) {
            DrawCell(cells, lateral, depth);
        }
        for (int lateral = viewReach; lateral >= 0; --lateral) {
            DrawCell(cells, lateral, depth);
        }
    }
    setviewport(0, 0, 639, 199, 0);
}
