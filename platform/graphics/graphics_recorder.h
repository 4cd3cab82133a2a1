// Captures the graphics calls a piece of code makes, with their arguments,
// so that tests can compare them with the calls a screen is meant to make.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One call: its library name, its integer arguments in order (the points of
// drawpoly and fillpoly flattened after the count) and the text of outtextxy.
struct GraphicsCall {
    std::string name;
    std::vector<int> args;
    std::string text;
    bool operator==(const GraphicsCall&) const = default;
};

// While an instance lives, every graphics call is appended to calls().
// Recorders do not nest.
class GraphicsRecorder {
public:
    GraphicsRecorder();
    ~GraphicsRecorder();
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    const std::vector<GraphicsCall>& calls() const { return recorded; }
    void clear() { recorded.clear(); }

private:
    friend void recordGraphicsCall(GraphicsCall call);
    std::vector<GraphicsCall> recorded;
};

// Called by every graphics operation; does nothing while no recorder lives.
void recordGraphicsCall(GraphicsCall call);
namespace detail {
extern GraphicsRecorder* activeRecorder;
}
// A recorder lives: lets the calls skip building their record otherwise.
inline bool recordingGraphics() { return detail::activeRecorder != nullptr; }

// A host that tells its player what the screen says (the page, to a screen
// reader) hears the text of every outtextxy, at no cost to the clock;
// nullptr hears nothing.
using TextHeard = void (*)(const char* text);
void hearDrawnText(TextHeard heard);
namespace detail {
extern TextHeard textHeard;
}

}  // namespace platform
