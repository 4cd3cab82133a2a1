// A pad's buttons by their place, whatever number a device gives them, and
// what each place does: the one table of bindings that every host reads.
// Each host keeps its device's numbering beside it as data (SDL's game
// controllers, the browser's standard mapping) and only translates.
#pragma once

#include <optional>
#include <span>

#include "platform/input/pad_steering.h"

namespace platform {

enum class PadButton {
    south, east, west, north, leftShoulder, rightShoulder, back, start, dpadUp, dpadDown, dpadLeft, dpadRight
};

struct PadBinding {
    PadButton button;
    PadSteering::Control control;
};

constexpr PadBinding padBindings[] = {
    {PadButton::dpadLeft, PadSteering::Control::left},   {PadButton::leftShoulder, PadSteering::Control::left},
    {PadButton::dpadRight, PadSteering::Control::right}, {PadButton::rightShoulder, PadSteering::Control::right},
    {PadButton::south, PadSteering::Control::south},     {PadButton::east, PadSteering::Control::east},
    {PadButton::start, PadSteering::Control::start},
};

// A device's number for a place.
struct PadDeviceButton {
    int number;
    PadButton button;
};

// What the button `number` of a device numbered as `device` does, if anything.
constexpr std::optional<PadSteering::Control> padControlOf(std::span<const PadDeviceButton> device, int number) {
    for (const PadDeviceButton& each : device) {
        if (each.number != number) continue;
        for (const PadBinding& binding : padBindings) {
            if (binding.button == each.button) return binding.control;
        }
    }
    return std::nullopt;
}

}  // namespace platform
