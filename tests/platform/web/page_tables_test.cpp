// The page's JavaScript holds what the program's tables make: the numbers
// of its calls into the program, the pad's bindings as the window has them
// and each player's steering keys by their place, between BEGIN and END
// lines; ZOLT_UPDATE_GOLDENS=1 writes them anew.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/key_codes.h"
#include "platform/web/key_mapping.h"
#include "platform/web/page_calls.h"
#include "tests/support/written_block.h"

namespace platform {
namespace {

std::string ObjectOf(std::initializer_list<std::pair<const char*, int>> fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += (text.empty() ? "" : ", ") + std::string(name) + ": " + std::to_string(value);
    return "{" + text + "}";
}

std::string PageCalls() {
    return "  const keyFlags = " +
           ObjectOf({{"down", keyDown}, {"repeat", keyRepeat}, {"shift", shiftHeld}, {"ctrl", ctrlHeld},
                     {"alt", altHeld}, {"meta", metaHeld}, {"capsLock", capsLockOn}}) +
           ";\n";
}

// Each control with the standard mapping's buttons bound to it, in the
// bindings' order.
std::string PadBindings() {
    using Control = PadSteering::Control;
    const std::pair<const char*, Control> controls[] = {
        {"left", Control::left}, {"right", Control::right}, {"south", Control::south},
        {"east", Control::east}, {"start", Control::start},
    };
    std::string text = "  const controls = [\n";
    for (const auto& [name, control] : controls) {
        std::string buttons;
        for (const PadBinding& binding : padBindings) {
            if (binding.control != control) continue;
            for (const PadDeviceButton& button : standardMappingButtons) {
                if (button.button == binding.button) buttons += (buttons.empty() ? "" : ", ") + std::to_string(button.number);
            }
        }
        text += "    {control: " + std::to_string(int(control)) + ", buttons: [" + buttons + "]},  // " + name + "\n";
    }
    text += "  ];\n  const controlNumber = {";
    for (const auto& [name, control] : controls) {
        text += std::string(control == Control::left ? "" : ", ") + name + ": " + std::to_string(int(control));
    }
    using enum PagePadEvent;
    return text + "};\n  const padEvent = " +
           ObjectOf({{"attached", int(attached)}, {"detached", int(detached)}, {"control", int(control)},
                     {"stick", int(stick)}}) +
           ";\n";
}

// The place of the key that gives a player's usual keystroke for a turn, as
// the page's mapping reads it from a touch control (the place alone).
std::string PlaceOf(const SteeringKey& key) {
    std::vector<std::string> places = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"};
    for (char letter = 'A'; letter <= 'Z'; ++letter) places.push_back(std::string("Key") + letter);
    const WebKeyMeaning usual{WebKeyMeaning::Kind::keystroke, {key.usualCode, key.usualScanCode}};
    for (const std::string& place : places) {
        if (meaningOfKeyPress({place, ""}) == usual) return place;
    }
    ADD_FAILURE() << "no place gives player " << int(key.player) << "'s usual key";
    return {};
}

std::string SteeringPlaces() {
    std::string text;
    for (int player = 1; player <= 2; ++player) {
        text += std::string(player == 1 ? "" : ", ") + std::to_string(player) + ": {left: '" +
                PlaceOf(steeringKeyFor(player, true)) + "', right: '" + PlaceOf(steeringKeyFor(player, false)) + "'}";
    }
    return "  const steeringPlaces = {" + text + "};\n";
}

TEST(PageTables, ThePagesJavaScriptHoldsTheProgramsTables) {
    testing_support::ExpectWrittenBlock("page/host_side.js", "page calls", PageCalls());
    testing_support::ExpectWrittenBlock("page/pads.js", "pad bindings", PadBindings());
    testing_support::ExpectWrittenBlock("page/page.js", "steering keys", SteeringPlaces());
}

}  // namespace
}  // namespace platform
