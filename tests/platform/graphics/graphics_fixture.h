// A fresh machine with a graphics mode open, and ways to look at its pages:
// small regions as text (one character per pixel: '.' black, then 1-9, a-f)
// and the bounding box of everything drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "tests/support/frames.h"

struct InkBox {
    int left, top, right, bottom;  // inclusive; left > right when nothing is drawn
    bool operator==(const InkBox&) const = default;
};

using testing_support::PixelAt;

// Rows of the inclusive rectangle (x1, y1)-(x2, y2) of a page as text.
inline std::vector<std::string> Region(int x1, int y1, int x2, int y2, int page = 0) {
    static const char digits[] = ".123456789abcdef";
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
        std::string row;
        for (int x = x1; x <= x2; ++x) row += digits[PixelAt(x, y, page)];
        rows.push_back(row);
    }
    return rows;
}

// The smallest rectangle holding every non-black pixel of a page.
inline InkBox Ink(int page = 0) {
    const platform::Picture p = platform::pagePicture(page);
    InkBox box{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!p.pixels[y * p.width + x]) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    }
    return box;
}

inline int CountNonBlack(int page = 0) {
    const platform::Picture p = platform::pagePicture(page);
    int n = 0;
    for (int i = 0; i < p.width * p.height; ++i) n += p.pixels[i] != 0;
    return n;
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { Open(vgaHighMode); }
    void Open(int mode) {
        platform::startMachine(host);
        initgraph(vgaDriver, mode, "bgi");
        ASSERT_NE(platform::visiblePicture().pixels, nullptr);
    }
    platform::NullHost host;
};
