// The host's notice screens, in the bitmap font blown up by whole factors
// so that every character reads at a glance (the stroked fallback font's
// segments made "47017" look like "470 I7").
#include "platform/display/notice_picture.h"

#include <algorithm>

#include "platform/display/bitmap_font.h"
#include "platform/graphics/graphics.h"

namespace platform {

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int margin = 16;
constexpr int cellWidth = bitmapGlyphWidth + 1;
constexpr int lineHeight = bitmapGlyphHeight + 4;
constexpr int largestHeadingScale = 3;
constexpr int largestScale = 2;

std::string printable(const std::string& text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c >= ' ' && c < 127; });
    return kept;
}

int columnsAt(int scale) { return (width - 2 * margin) / (cellWidth * scale); }

// `text` in lines of at most `columns` characters, broken at spaces where
// it can be (a path has none).
std::vector<std::string> wrap(const std::string& text, int columns) {
    std::vector<std::string> pieces;
    std::string rest = text;
    const auto most = static_cast<std::size_t>(columns);
    while (rest.size() > most) {
        std::size_t cut = rest.rfind(' ', most);
        if (cut == std::string::npos || cut == 0) cut = most;
        pieces.push_back(rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    pieces.push_back(rest);
    return pieces;
}

void drawLine(Frame& frame, const std::string& text, int top, int scale, std::uint8_t colour) {
    const int left = (width - static_cast<int>(text.size()) * cellWidth * scale) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& rows = bitmapGlyph(text[i]);
        for (int row = 0; row < bitmapGlyphHeight; ++row) {
            for (int column = 0; column < bitmapGlyphWidth; ++column) {
                if (!(rows[static_cast<std::size_t>(row)] & (0x10 >> column))) continue;
                const int x0 = left + (static_cast<int>(i) * cellWidth + column) * scale;
                const int y0 = top + row * scale;
                for (int y = std::max(y0, 0); y < std::min(y0 + scale, height); ++y) {
                    for (int x = std::max(x0, 0); x < std::min(x0 + scale, width); ++x) {
                        frame.pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = colour;
                    }
                }
            }
        }
    }
}

}  // namespace

Frame noticePicture(const std::vector<std::string>& lines) {
    Frame frame{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    if (lines.empty()) return frame;
    // The first line as large as it fits, the others at one size, broken
    // where they are too long.
    const std::string heading = printable(lines.front());
    const int headingScale = static_cast<int>(heading.size()) <= columnsAt(largestHeadingScale) ? largestHeadingScale
                                                                                                  : largestScale;
    const std::vector<std::string> headingLines = wrap(heading, columnsAt(headingScale));
    std::vector<std::string> body;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        for (std::string& piece : wrap(printable(lines[i]), columnsAt(largestScale))) body.push_back(std::move(piece));
    }
    const int bodyLine = lineHeight * largestScale;
    const int total = static_cast<int>(headingLines.size()) * lineHeight * headingScale +
                      (body.empty() ? 0 : bodyLine * (1 + static_cast<int>(body.size())));
    int top = std::max(0, (height - total) / 2);
    for (const std::string& line : headingLines) {
        drawLine(frame, line, top, headingScale, white);
        top += lineHeight * headingScale;
    }
    top += bodyLine;  // a blank line below the heading
    for (const std::string& line : body) {
        drawLine(frame, line, top, largestScale, lightGreen);
        top += bodyLine;
    }
    return frame;
}

}  // namespace platform
