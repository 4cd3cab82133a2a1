/*
 * Turns recorded graphics calls into something tests can compare and read in a failure message.
 * CallsNamed filters a list by name, and ArgsOf uses it to keep only the arguments. DrawnTexts
 * instead walks the whole list in order, because the colour and size of a text come from calls
 * made before it.
 */
#include "tests/support/recorded_calls.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

// GoogleTest finds this by argument lookup, so it must stay in the namespace of GraphicsCall. A
// call prints as bar(160, 3, 260, 63), and a text follows in quotes only when it is not empty.
void PrintTo(const GraphicsCall& call, std::ostream* out) {
    *out << call.name << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) *out << (i ? ", " : "") << call.args[i];
    if (!call.text.empty()) *out << (call.args.empty() ? "\"" : ", \"") << call.text << "\"";
    *out << ")";
}

}  // namespace platform

namespace testing_support {

platform::GraphicsCall Call(std::string name, std::vector<int> args, std::string text) {
    return {std::move(name), std::move(args), std::move(text)};
}

std::vector<platform::GraphicsCall> CallsNamed(const std::vector<platform::GraphicsCall>& calls,
                                               const std::vector<std::string>& names) {
    std::vector<platform::GraphicsCall> named;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(named), [&](const auto& call) {
        return std::find(names.begin(), names.end(), call.name) != names.end();
    });
    return named;
}

std::vector<std::vector<int>> ArgsOf(const std::vector<platform::GraphicsCall>& calls,
                                     const std::string& name) {
    std::vector<std::vector<int>> args;
    for (const platform::GraphicsCall& call : CallsNamed(calls, {name})) args.push_back(call.args);
    return args;
}

std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
    return out << "(" << t.x << "," << t.y << " colour " << t.colour << " size " << t.size << " \""
               << t.text << "\")";
}

std::vector<DrawnText> DrawnTexts(const std::vector<platform::GraphicsCall>& calls) {
    std::vector<DrawnText> texts;
    // A text drawn before any setcolor or settextstyle in the list reports -1, which marks the
    // value as not recorded.
    int colour = -1;
    int size = -1;
    for (const platform::GraphicsCall& call : calls) {
        if (call.name == "setcolor") colour = call.args.at(0);
        if (call.name == "settextstyle") size = call.args.at(2);
        if (call.name == "outtextxy") texts.push_back({call.args.at(0), call.args.at(1), colour, size, call.text});
    }
    return texts;
}

}  // namespace testing_support
