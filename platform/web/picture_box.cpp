// Where the page puts the picture in its screen's box, by the window's own
// rules (platform/display/picture_scaling.h), in device pixels.
#include <emscripten/emscripten.h>

#include "platform/display/picture_scaling.h"

// x, y, width and height, left where the page reads them after each call.
extern "C" EMSCRIPTEN_KEEPALIVE const int* zolt_picture_box(int integer, int pictureWidth, int pictureHeight, int width,
                                                           int height) {
    static int box[4];
    using namespace platform;
    const auto whole = integer ? integerBox(pictureWidth, pictureHeight, width, height) : std::nullopt;
    const Box chosen = whole ? *whole : letterbox(width, height);
    box[0] = chosen.x;
    box[1] = chosen.y;
    box[2] = chosen.width;
    box[3] = chosen.height;
    return box;
}
