// 4:3 letterboxing and integer pre-scale factors.
#include "platform/realtime/picture_scaling.h"

#include <algorithm>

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

}  // namespace platform
