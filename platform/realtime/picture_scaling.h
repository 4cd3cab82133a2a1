// Where the picture goes in the window: a 4:3 box, and the integer pre-scale
// that keeps every source row equally tall before the smooth final scale.
#pragma once

namespace platform {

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

}  // namespace platform
