// Gamepads as extra keyboards: each pad plays one player and puts that
// player's own steering keystrokes into the keyboard buffer, so the program
// sees nothing but keys. The first pad plugged in plays player 2 (player 1
// keeps the keyboard), a second one player 1; a pad keeps its player until
// it is unplugged, and a third is ignored. Held controls repeat as keys do.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/typematic.h"
#include "platform/machine/host.h"

namespace platform {

class PadSteering {
public:
    using Sink = std::function<void(Keystroke)>;
    // What the pads are read for, by the place of the control on the pad.
    enum class Control { left, right, south, east, start };
    static constexpr int stickPressAt = 16'384;    // half-way over on either side
    static constexpr int stickReleaseAt = 8'192;   // back within a quarter: the dead zone

    explicit PadSteering(Sink keystrokeSink) : sink(std::move(keystrokeSink)) {}

    // `pad` is the host's id for it. True when it was given a player.
    bool attached(int pad);
    void detached(int pad);
    // The player a pad plays, 0 for none.
    int playerOf(int pad) const;
    // Every pad plays `player` (against another machine, this side's); 0
    // shares the pads out again as they came.
    void playAll(int player);

    void control(int pad, Control control, bool down, Nanoseconds at);
    // The left stick's horizontal position, -32768 (left) to 32767.
    void stick(int pad, int x, Nanoseconds at);

    void repeatsDue(Nanoseconds now);
    std::optional<Nanoseconds> nextRepeatAt() const;

private:
    struct Pad {
        int id = 0;
        int player = 0;
        int stickSide = 0;  // -1 held left, 1 held right, 0 in the dead zone
        Typematic typematic;
    };
    Pad* find(int pad);
    void press(Pad& pad, int key, Keystroke stroke, Nanoseconds at);

    Sink sink;
    std::vector<Pad> pads;
    int everyPadPlays = 0;
};

}  // namespace platform
