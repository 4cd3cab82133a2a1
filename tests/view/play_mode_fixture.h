// A fresh machine with the two-page play mode open, for drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/machine/host.h"
#include "shared/settings.h"
#include "tests/support/frames.h"

using testing_support::PixelAt;

class ViewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::startMachine(host);
        initgraph(vgaDriver, vgaLowMode, "bgi");
        SetDefaultSettings();
    }

    platform::NullHost host;
};
