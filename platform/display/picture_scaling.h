// Where the picture goes in the window. Smooth: a 4:3 box, and the integer
// pre-scale that keeps every source row equally tall before the smooth final
// scale. Integer: whole factors per axis, every pixel the same block.
#pragma once

#include <optional>

namespace platform {

enum class Scaling { smooth, integer };

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The largest 4:3 box centred in an output of width x height pixels.
Box letterbox(int width, int height);

struct Factors {
    int x = 1;
    int y = 1;
    bool operator==(const Factors&) const = default;
};

// The smallest whole factors per axis that make a picture of
// pictureWidth x pictureHeight cover `box` (at least 1 each).
Factors prescaleFactors(int pictureWidth, int pictureHeight, const Box& box);

// The picture of pictureWidth x pictureHeight at whole factors per axis,
// centred in an output of width x height, as near 4:3 as whole factors
// allow: of the factors that fit, the largest picture within 5 % of 4:3, or
// when none comes that near, the picture nearest 4:3 (the larger of two as
// near). None when the output is smaller than the picture.
std::optional<Box> integerBox(int pictureWidth, int pictureHeight, int width, int height);

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The window's size at start on a desktop whose usable area is usableWidth x
// usableHeight. Smooth: the largest 4:3 size within 85 % of that area, or
// 640x480 at a whole factor when one is within a tenth of it and fits with
// a window frame. Integer: 1280x960 when that fits with a frame, else 640x480.
WindowSize startWindowSize(Scaling scaling, int usableWidth, int usableHeight);

}  // namespace platform
