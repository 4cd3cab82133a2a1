// Turns the host's keyboard events into the program's keystrokes: one per
// press (the character from the text input that follows a press), repeats
// made by the PC's own rules, and the host's repeats ignored.
#pragma once

#include <SDL_events.h>

#include <functional>
#include <optional>

#include "platform/input/typematic.h"
#include "platform/machine/host.h"
#include "platform/sdl/key_map_file.h"

namespace platform {

class KeyboardInput {
public:
    using Sink = std::function<void(Keystroke)>;
    enum class HostRequest { none, toggleFullscreen };

    explicit KeyboardInput(Sink keystrokeSink) : sink(std::move(keystrokeSink)) {}
    // From now on the keys in `map` give their keystroke in place of their own.
    void remap(KeyMap map) { keys = std::move(map); }

    // Takes key, text and focus events (others are ignored); `now` is real time.
    HostRequest handle(const SDL_Event& event, Nanoseconds now);
    void repeatsDue(Nanoseconds now);
    std::optional<Nanoseconds> nextRepeatAt() const { return typematic.nextRepeatAt(); }

private:
    HostRequest keyDown(const SDL_KeyboardEvent& key, Nanoseconds now);
    void text(const char* utf8);

    Sink sink;
    KeyMap keys;
    Typematic typematic;
    // The last press waits for its character from text input.
    bool characterPending = false;
};

}  // namespace platform
