// The recorder behind the graphics calls: at most one lives at a time.
#include "platform/graphics_recorder.h"

#include <stdexcept>

namespace platform {

namespace {

GraphicsRecorder* active = nullptr;

}  // namespace

GraphicsRecorder::GraphicsRecorder() {
    if (active) throw std::logic_error("graphics recorders do not nest");
    active = this;
}

GraphicsRecorder::~GraphicsRecorder() { active = nullptr; }

bool recordingGraphics() { return active != nullptr; }

void recordGraphicsCall(GraphicsCall call) {
    if (active) active->recorded.push_back(std::move(call));
}

}  // namespace platform
