/*
 * Checks a whole script as the reader is built, then gives it out again one command at a time. The
 * constructor runs the lines through readLine and ScriptCheck, so a fault throws before next can
 * give a command, and then rewinds the line cursor that both passes share. parseScript drains such
 * a reader into a vector.
 */
#include "platform/scripts/script_reader.h"

#include <utility>

#include "platform/scripts/script_check.h"

namespace platform::script {

ScriptReader::ScriptReader(std::string script)
    : text(std::make_shared<const std::string>(std::move(script))), usable(*text), lines(usable) {
    const std::string_view all = *text;
    const bool recording = all.substr(all.starts_with("\xEF\xBB\xBF") ? 3 : 0).starts_with(recordingMark);
    ScriptCheck check(all, recording);
    try {
        for (std::string_view lineText; lines.next(lineText);) {
            if (recording && !lines.whole()) {
                cut = lines.number();
                // lineText is a view into all, so the distance between their starts is the length
                // to keep: a cut line starting at byte 20 leaves the first 20 bytes.
                usable = all.substr(0, static_cast<std::size_t>(lineText.data() - all.data()));
                break;
            }
            Command command;
            if (readLine(lines.number(), lineText, command)) check.take(command, lineText);
        }
    } catch (const ScriptError&) {
        check.checkShotNames();  // a name repeated on an earlier line is the first fault
        throw;
    }
    check.checkShotNames();
    rewind();
}

bool ScriptReader::next(Command& command) {
    for (std::string_view lineText; lines.next(lineText);) {
        if (readLine(lines.number(), lineText, command)) return true;
    }
    return false;
}

std::vector<Command> parseScript(std::string_view text, int* cutLine) {
    ScriptReader reader{std::string(text)};
    if (cutLine) *cutLine = reader.cutLine();
    std::vector<Command> commands;
    for (Command command; reader.next(command);) commands.push_back(command);
    return commands;
}

}  // namespace platform::script
