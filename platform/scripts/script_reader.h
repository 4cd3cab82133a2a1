// A script read one command at a time, so that what it holds in memory is
// its text and one command, however many lines it has.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_lines.h"
#include "platform/scripts/script.h"

namespace platform::script {

class ScriptReader {
public:
    // Checks the whole text first: throws ScriptError naming the first bad
    // line. `computer` commands come before every other command, at most one
    // for each player; the times of `at` lines never go back. A recording
    // (text that starts with the recorder's first line) whose last line has
    // no end was cut short as it was written: that line is left out.
    explicit ScriptReader(std::string text = {});

    // The next command, false after the last.
    bool next(Command& command);
    // Back to the first command.
    void rewind() { lines = TextLines(usable); }
    // The number of a recording's unended last line (0: it has none).
    int cutLine() const { return cut; }

private:
    // Copies share the text, which never moves, so every view into it holds.
    std::shared_ptr<const std::string> text;
    std::string_view usable;  // the text without a cut last line
    TextLines lines;
    int cut = 0;
};

// The whole script at once (see ScriptReader), for what holds it anyway.
std::vector<Command> parseScript(std::string_view text, int* cutLine = nullptr);

}  // namespace platform::script
