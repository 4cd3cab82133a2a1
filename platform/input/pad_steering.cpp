// Gamepad controls to keystrokes.
#include "platform/input/pad_steering.h"

#include <algorithm>
#include <cstdlib>

#include "platform/input/steering_keys.h"
#include "platform/machine/key_codes.h"

namespace platform {

namespace {

// Turns pad buttons and stick movement into keystrokes for sink, for up to two pads. A pad must be
// attached before its events count; control and stick look it up by id and ignore an unknown one.
// New presses go through press, which sends the first keystroke at once and registers the key for
// repeating. Later repeats are sent when the caller runs repeatsDue, and nextRepeatAt tells when
// the earliest is due.
constexpr int maxPads = 2;
constexpr Keystroke enter{enterKey, 0};
constexpr Keystroke escape{escapeKey, 0};

// Typematic key ids: the controls, then the stick's two sides.
constexpr int stickLeftKey = 100;
constexpr int stickRightKey = 101;

// A template so that const and non-const callers share it. The pointer goes into the vector, so
// attaching or detaching a pad can invalidate it.
template <typename Pads>
auto* findIn(Pads& pads, int id) {
    const auto it = std::find_if(pads.begin(), pads.end(), [id](const auto& p) { return p.id == id; });
    return it == pads.end() ? nullptr : &*it;
}

}  // namespace

bool PadSteering::attached(int pad) {
    if (find(pad) || pads.size() == maxPads) return false;
    const bool player2Taken = std::any_of(pads.begin(), pads.end(), [](const Pad& p) { return p.player == 2; });
    // Without an override the first pad plays 2 and the second 1; if player 2's pad leaves, the
    // next one attached gets 2 again.
    const int player = everyPadPlays ? everyPadPlays : player2Taken ? 1 : 2;
    pads.push_back(Pad{pad, player, 0, {}});
    return true;
}

void PadSteering::playAll(int player) {
    everyPadPlays = player;
    // Zero lifts the override and deals players by position again.
    for (std::size_t i = 0; i < pads.size(); ++i) pads[i].player = player ? player : i == 0 ? 2 : 1;
}

void PadSteering::detached(int pad) {
    // The pad's typematic state goes with it, so a held key stops repeating.
    std::erase_if(pads, [pad](const Pad& p) { return p.id == pad; });
}

int PadSteering::playerOf(int pad) const {
    const Pad* p = findIn(pads, pad);
    return p ? p->player : 0;
}

PadSteering::Pad* PadSteering::find(int pad) { return findIn(pads, pad); }

void PadSteering::press(Pad& pad, int key, Keystroke stroke, Nanoseconds at) {
    pad.typematic.pressed(key, stroke, at);
    sink(stroke);
}

void PadSteering::control(int pad, Control control, bool down, Nanoseconds at) {
    Pad* p = find(pad);
    if (!p) return;
    // Must differ from the stick's ids, 100 and 101, which share this typematic: a release would
    // otherwise end the wrong repeat.
    const int key = static_cast<int>(control);
    if (!down) {
        p->typematic.released(key);
        return;
    }
    switch (control) {
    case Control::left: press(*p, key, steeringKeystroke(p->player, SteeringSide::left), at); break;
    case Control::right: press(*p, key, steeringKeystroke(p->player, SteeringSide::right), at); break;
    case Control::south:
    case Control::start: press(*p, key, enter, at); break;
    case Control::east: press(*p, key, escape, at); break;
    }
}

// Over half-way is a press, back within a quarter a release: a stick resting
// near the edge of the dead zone does not chatter.
void PadSteering::stick(int pad, int x, Nanoseconds at) {
    Pad* p = find(pad);
    if (!p) return;
    int side = p->stickSide;
    if (x <= -stickPressAt) side = -1;
    else if (x >= stickPressAt) side = 1;
    else if (std::abs(x) < stickReleaseAt) side = 0;
    if (side == p->stickSide) return;
    // A swing straight from left to right releases 100 before 101 is pressed.
    if (p->stickSide != 0) p->typematic.released(p->stickSide < 0 ? stickLeftKey : stickRightKey);
    p->stickSide = side;
    if (side < 0) press(*p, stickLeftKey, steeringKeystroke(p->player, SteeringSide::left), at);
    if (side > 0) press(*p, stickRightKey, steeringKeystroke(p->player, SteeringSide::right), at);
}

void PadSteering::repeatsDue(Nanoseconds now) {
    for (Pad& pad : pads) pad.typematic.repeatsDue(now, sink);
}

std::optional<Nanoseconds> PadSteering::nextRepeatAt() const {
    std::optional<Nanoseconds> next;
    for (const Pad& pad : pads) {
        const auto at = pad.typematic.nextRepeatAt();
        if (at && (!next || *at < *next)) next = at;
    }
    return next;
}

}  // namespace platform
