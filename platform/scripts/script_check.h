// What holds between the lines of a whole script, checked line after line
// as the script reader reads it the first time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scripts/script.h"

namespace platform::script {

// Of the shots it keeps only where their names are in the text, so that
// checking a script takes little more memory than its text.
class ScriptCheck {
public:
    ScriptCheck(std::string_view script, bool isRecording) : text(script), recording(isRecording) {}

    // Throws ScriptError when `command`, read from `lineText`, breaks a rule
    // that holds between lines.
    void take(const Command& command, std::string_view lineText);
    // Throws for the first shot that repeats an earlier one's name, if any.
    void checkShotNames();

private:
    struct ShotSeen {
        std::uint32_t offset;
        int line;
    };

    std::string_view nameAt(std::uint32_t offset) const;
    void checkRiderPlace(const Command& command);

    std::string_view text;
    bool recording;
    std::vector<ShotSeen> shots;
    bool othersSeen = false;
    bool riderChosen[3] = {false, false, false};
    bool replayedBot[3] = {false, false, false};
    Nanoseconds lastAt = 0;
    int lastAtLine = 0;
};

}  // namespace platform::script
