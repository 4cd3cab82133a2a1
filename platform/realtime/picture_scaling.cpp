// 4:3 letterboxing, integer pre-scale factors and integer boxes.
#include "platform/realtime/picture_scaling.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Places a picture in an output with integer sizes, halving the leftover space to centre it. The
// 4:3 box compares shapes by cross-multiplying: 1920x1080 is too wide, so it gives 1440x1080 at x
// 240. That box then sets the pre-scale factors, while integerBox works from the output size
// directly.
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

// Division rounded up: 320 columns need a factor of 5 to cover 1440.
int coveringFactor(int picture, int target) { return std::max(1, (target + picture - 1) / picture); }

}  // namespace

Factors prescaleFactors(int pictureWidth, int pictureHeight, const Box& box) {
    return {coveringFactor(pictureWidth, box.width), coveringFactor(pictureHeight, box.height)};
}

std::optional<Box> integerBox(int pictureWidth, int pictureHeight, int width, int height) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    for (int rows = height / pictureHeight; rows >= 1; --rows) {
        // The column factor that would make the picture exactly 4:3.
        const double exact = 4.0 * pictureHeight * rows / (3.0 * pictureWidth);
        const int below = std::max(1, static_cast<int>(std::floor(exact)));
        // Nearness is judged by ratio: 320x200 in 1920x1080 gets 5 rows, exact is about 4.17, and
        // 4 wins over 5.
        const int columns = exact / below <= (below + 1) / exact ? below : below + 1;
        if (columns * pictureWidth > width) continue;
        Box box{0, 0, columns * pictureWidth, rows * pictureHeight};
        box.x = (width - box.width) / 2;
        box.y = (height - box.height) / 2;
        return box;
    }
    return std::nullopt;
}

}  // namespace platform
