// The page's keys, touches and gamepads as the program's keystrokes. The
// page hands over every key event the game may have (not those typed into
// its own controls), a touch control as the key it stands for, and what its
// gamepads do; one press makes one keystroke, repeats come by the PC's own
// rules (the browser's ignored), and every key is released when the page
// loses focus. Pads play as in the window program (PadSteering).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/input/pad_steering.h"
#include "platform/input/typematic.h"
#include "platform/machine/host.h"
#include "platform/web/key_mapping.h"

namespace platform {

class WebKeyboard {
public:
    using Sink = std::function<void(Keystroke)>;

    // Takes the page's input until destroyed.
    explicit WebKeyboard(Sink sink);
    ~WebKeyboard();
    WebKeyboard(const WebKeyboard&) = delete;
    WebKeyboard& operator=(const WebKeyboard&) = delete;

    // A key went down or up; `id` names what was pressed (a key's place, a
    // touch control) for the repeat. True when the game reads the key, so
    // that the browser takes no default action for it.
    bool key(std::string_view id, const WebKeyPress& press, bool down, bool repeat);
    PadSteering& pads() { return padSteering; }

    void repeatsDue(Nanoseconds now);
    std::optional<Nanoseconds> nextRepeatAt() const;
    void releaseAll() { typematic.releaseAll(); }

    // The keyboard taking the page's input now, if any.
    static WebKeyboard* active();

private:
    Sink sink;
    Typematic typematic;
    PadSteering padSteering;
};

}  // namespace platform
