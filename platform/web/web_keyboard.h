// The page's key events as the program's keystrokes: one per press, repeats
// made by the PC's own rules (the browser's ignored), every key released when
// the page loses focus, and no default action for the keys the game reads.
#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <optional>

#include "platform/machine/host.h"
#include "platform/realtime/typematic.h"

namespace platform {

class WebKeyboard {
public:
    using Sink = std::function<void(Keystroke)>;

    // Listens on the page's window until destroyed.
    explicit WebKeyboard(Sink sink);
    ~WebKeyboard();
    WebKeyboard(const WebKeyboard&) = delete;
    WebKeyboard& operator=(const WebKeyboard&) = delete;

    void repeatsDue(Nanoseconds now);
    std::optional<Nanoseconds> nextRepeatAt() const { return typematic.nextRepeatAt(); }
    void releaseAll() { typematic.releaseAll(); }

private:
    static EM_BOOL keyDown(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL keyUp(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL focusLost(int type, const EmscriptenFocusEvent* event, void* self);

    Sink sink;
    Typematic typematic;
};

}  // namespace platform
