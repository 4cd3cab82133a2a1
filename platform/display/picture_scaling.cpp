// 4:3 letterboxing, integer pre-scale factors and integer boxes.
#include "platform/display/picture_scaling.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

Box letterbox(int width, int height) {
    Box box;
    if (width * 3 > height * 4) {
        box.height = height;
        box.width = height * 4 / 3;
    } else {
        box.width = width;
        box.height = width * 3 / 4;
    }
    box.x = (width - box.width) / 2;
    box.y = (height - box.height) / 2;
    return box;
}

namespace {

int coveringFactor(int picture, int target) { return std::max(1, (target + picture - 1) / picture); }

}  // namespace

Factors prescaleFactors(int pictureWidth, int pictureHeight, const Box& box) {
    return {coveringFactor(pictureWidth, box.width), coveringFactor(pictureHeight, box.height)};
}

namespace {

// How far a picture's shape is from 4:3: the larger ratio of the two (1 when exact).
double offFourByThree(int width, int height) {
    const double ratio = 3.0 * width / (4.0 * height);
    return std::max(ratio, 1 / ratio);
}

constexpr double nearFourByThree = 1.05;

// Whether a picture `off` from 4:3 the size of `box` is a better choice than `best`.
bool betterIntegerBox(double off, const Box& box, double bestOff, const Box& best) {
    const bool near = off <= nearFourByThree;
    if (near != (bestOff <= nearFourByThree)) return near;
    if (near || off == bestOff) return box.width * box.height > best.width * best.height;
    return off < bestOff;
}

}  // namespace

std::optional<Box> integerBox(int pictureWidth, int pictureHeight, int width, int height) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    std::optional<Box> best;
    double bestOff = 0;
    for (int rows = 1; rows * pictureHeight <= height; ++rows) {
        for (int columns = 1; columns * pictureWidth <= width; ++columns) {
            const Box box{0, 0, columns * pictureWidth, rows * pictureHeight};
            const double off = offFourByThree(box.width, box.height);
            if (!best || betterIntegerBox(off, box, bestOff, *best)) {
                best = box;
                bestOff = off;
            }
        }
    }
    if (best) {
        best->x = (width - best->width) / 2;
        best->y = (height - best->height) / 2;
    }
    return best;
}

namespace {

constexpr WindowSize baseWindow{640, 480};
// Room for a window manager's title bar and frame around the picture.
constexpr int frameAllowance = 64;

bool fitsWithFrame(const WindowSize& size, int usableWidth, int usableHeight) {
    return size.width + frameAllowance <= usableWidth && size.height + frameAllowance <= usableHeight;
}

WindowSize timesBase(int factor) { return {factor * baseWindow.width, factor * baseWindow.height}; }

}  // namespace

WindowSize startWindowSize(Scaling scaling, int usableWidth, int usableHeight) {
    if (scaling == Scaling::integer) return timesBase(fitsWithFrame(timesBase(2), usableWidth, usableHeight) ? 2 : 1);
    // Heights in threes keep the width a whole 4:3 of them.
    const int comfortable = std::max(std::min(usableHeight * 85 / 100, usableWidth * 85 / 100 * 3 / 4) / 3 * 3,
                                     baseWindow.height / 4);
    WindowSize size{comfortable / 3 * 4, comfortable};
    for (int factor = 1; fitsWithFrame(timesBase(factor), usableWidth, usableHeight); ++factor) {
        if (std::abs(timesBase(factor).height - comfortable) * 10 <= comfortable) size = timesBase(factor);
    }
    return size;
}

}  // namespace platform
