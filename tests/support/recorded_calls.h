// Recorded graphics calls in tests: building them, printing them, picking
// some out, and the texts they drew.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/graphics_recorder.h"

namespace platform {
// Readable failure messages.
void PrintTo(const GraphicsCall& call, std::ostream* out);
}  // namespace platform

namespace testing_support {

platform::GraphicsCall Call(std::string name, std::vector<int> args, std::string text = "");

// The calls with one of `names`, in their order.
std::vector<platform::GraphicsCall> CallsNamed(const std::vector<platform::GraphicsCall>& calls,
                                               const std::vector<std::string>& names);
// The arguments of every call named `name`, in order.
std::vector<std::vector<int>> ArgsOf(const std::vector<platform::GraphicsCall>& calls,
                                     const std::string& name);

// A text drawn, with the colour and text size in force when it was drawn.
struct DrawnText {
    int x;
    int y;
    int colour;
    int size;
    std::string text;
    bool operator==(const DrawnText&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DrawnText& text);
std::vector<DrawnText> DrawnTexts(const std::vector<platform::GraphicsCall>& calls);

}  // namespace testing_support
