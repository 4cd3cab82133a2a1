// The software VGA's state: the open mode and its pages, and the drawing
// state that persists between graphics calls. Private to the platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/bgi_files.h"
#include "platform/graphics/stroke_font.h"
#include "platform/raster/raster.h"

namespace platform {

struct Viewport {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool clip = false;
};

struct TextState {
    int font = 0;  // 0 our built-in font, otherwise the triplex font
    int size = 1;  // 0: the user scale below
    int multX = 1, divX = 1, multY = 1, divY = 1;
    Justify justify{0, 2};
};

struct Vga {
    bool open = false;
    std::string whyClosed = "initgraph has not been called";
    bgi::Driver driver = bgi::standardDriver();
    bgi::ModeEntry mode;
    std::array<std::vector<std::uint8_t>, bgi::maxPages> pages;
    int activePage = 0;
    int visualPage = 0;
    Viewport viewport;
    std::uint8_t colour = 15;
    raster::Fill fill = raster::solidFill(15);
    TextState text;
    StrokeFont triplex;   // from the font file, or our built-in font
    raster::Canvas canvas;  // the active page through the viewport
};

// The one VGA of the machine.
extern Vga vgaState;
inline Vga& vga() { return vgaState; }

// Opens a mode of the VGA driver from the driver and font files in `path`;
// false with the reason when the mode cannot start (the VGA is then closed).
bool openMode(int mode, const char* path, std::string& why);
void closeMode(const std::string& why);
// Recomputes the canvas after the active page or the viewport changed.
void updateCanvas();

// Pixels per font unit for the current text size or user scale.
TextScale currentTextScale();
const StrokeFont& currentFont();

}  // namespace platform
