// The recorder behind the graphics calls: at most one lives at a time.
#include "platform/graphics/graphics_recorder.h"

#include <stdexcept>


namespace platform {

GraphicsRecorder* detail::activeRecorder = nullptr;

GraphicsRecorder::GraphicsRecorder() {
    if (detail::activeRecorder) throw std::logic_error("graphics recorders do not nest");
    detail::activeRecorder = this;
}

GraphicsRecorder::~GraphicsRecorder() {
    detail::activeRecorder = nullptr;
}

void recordGraphicsCall(GraphicsCall call) {
    if (detail::activeRecorder) detail::activeRecorder->recorded.push_back(std::move(call));
}

TextHeard detail::textHeard = nullptr;

void hearDrawnText(TextHeard heard) { detail::textHeard = heard; }

}  // namespace platform
