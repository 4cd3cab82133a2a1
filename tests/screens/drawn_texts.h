// Test helper: the texts a screen drew, each with the colour, text size and
// justification in force when it was drawn, from a graphics recording.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics_recorder.h"

struct DrawnText {
    int x;
    int y;
    int colour;
    int size;
    std::string text;
    bool operator==(const DrawnText&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
    return out << "(" << t.x << "," << t.y << " colour " << t.colour << " size " << t.size << " \""
               << t.text << "\")";
}

inline std::vector<DrawnText> DrawnTexts(const std::vector<platform::GraphicsCall>& calls) {
    std::vector<DrawnText> texts;
    int colour = -1;
    int size = -1;
    for (const platform::GraphicsCall& call : calls) {
        if (call.name == "setcolor") colour = call.args.at(0);
        if (call.name == "settextstyle") size = call.args.at(2);
        if (call.name == "outtextxy") {
            texts.push_back({call.args.at(0), call.args.at(1), colour, size, call.text});
        }
    }
    return texts;
}

// The arguments of every call named `name`, in order.
inline std::vector<std::vector<int>> CallArgs(const std::vector<platform::GraphicsCall>& calls,
                                              const std::string& name) {
    std::vector<std::vector<int>> args;
    for (const platform::GraphicsCall& call : calls) {
        if (call.name == name) args.push_back(call.args);
    }
    return args;
}
