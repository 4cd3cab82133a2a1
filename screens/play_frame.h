// The play screen around the two views: frame, labels, bikes left, radar.
#pragma once

#include <cstdint>

// The static frame on page 0, then page 1; leaves page 1 active and the text
// state the round-end prompts use.
void DrawPlayFrame();
// Both players' remaining bikes on the active page.
void DrawLivesIndicator(std::uint8_t lives1, std::uint8_t lives2);
// The two radar pixels of lattice point (x, y), on the active page.
void PlotRadarPoint(std::uint8_t x, std::uint8_t y, int colour);
// Both riders on the radar (only with the radar map on); with flicker control
// also on page `pageOnShow`, leaving the other page active.
void PlotRadarRiders(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                     std::int16_t pageOnShow);
