// A fresh machine with the two-page play mode open, for drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "shared/settings.h"

class ViewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::startMachine(host);
        initgraph(vgaDriver, vgaLowMode, "bgi");
        SetDefaultSettings();
    }

    // Palette index at whole-screen (x, y) of page 0.
    static std::uint8_t PixelAt(int x, int y) {
        const platform::Picture page = platform::pagePicture(0);
        return page.pixels[y * page.width + x];
    }

    platform::NullHost host;
};
