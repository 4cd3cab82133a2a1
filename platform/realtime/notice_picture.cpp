// The host's notice screens.
#include "platform/realtime/notice_picture.h"

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/graphics/stroke_font.h"

namespace platform {

namespace {

// Draws lines of text, centred, into a new frame cleared to 0. Every line is filtered and measured
// before any is drawn, because the widest sets the one scale they share.
constexpr int width = 640;
constexpr int height = 480;
constexpr int lineSpacing = 48;
constexpr int margin = 24;
// Applies while the widest line is at most 493 units, as 592 / 1.2 is 493.3; wider text shrinks to
// fit.
constexpr double largestScale = 1.2;

std::string printable(const std::string& text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c >= ' ' && c < 127; });
    return kept;
}

}  // namespace

Frame noticePicture(const std::vector<std::string>& lines) {
    Frame frame{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    const raster::Canvas canvas{frame.pixels.data(), width, 0, 0, 0, 0, width - 1, height - 1};
    std::vector<std::string> texts;
    // Starting at 1 keeps the division below from dividing by zero when there is no text.
    int widest = 1;
    for (const std::string& line : lines) {
        texts.push_back(printable(line));
        widest = std::max(widest, textWidthUnits(builtinFont(), texts.back()));
    }
    // The largest size at which every line fits, within the margins.
    const double scale = std::min(largestScale, double(width - 2 * margin) / widest);
    const int count = static_cast<int>(texts.size());
    for (int i = 0; i < count; ++i) {
        // Spreads the lines evenly about the middle: two lie at 216 and 264, three at 192, 240 and
        // 288.
        const int y = height / 2 + (2 * i - (count - 1)) * lineSpacing / 2;
        const auto colour = static_cast<std::uint8_t>(i == 0 ? white : lightGreen);
        drawText(canvas, colour, builtinFont(), {scale, scale}, {centreText, centreText}, {width / 2, y},
                 texts[static_cast<std::size_t>(i)]);
    }
    return frame;
}

}  // namespace platform
