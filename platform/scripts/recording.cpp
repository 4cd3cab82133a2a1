// Script to key timeline, with the runner's own rules for when lines take
// effect: keys when the line before is done, waits adding up from where
// the last one ended, at lines at their time or at once when it has passed.
#include "platform/scripts/recording.h"

#include <algorithm>

#include "platform/files/whole_file.h"
#include "platform/scripts/script.h"

namespace platform {

Recording recordingFromScript(std::string_view text) {
    Recording recording;
    Nanoseconds scriptTime = 0;
    int cutLine = 0;
    const std::vector<script::Command> commands = script::parseScript(text, &cutLine);
    if (commands.empty()) throw ScriptError(0, "an empty recording, with nothing to play");
    if (cutLine != 0) recording.notice = script::cutShortText(cutLine);
    for (const script::Command& command : commands) {
        switch (command.kind) {
        case script::CommandKind::wait: scriptTime = script::later(scriptTime, command.milliseconds * 1'000'000); break;
        case script::CommandKind::at:
        case script::CommandKind::botKey: scriptTime = std::max(scriptTime, command.at); break;
        case script::CommandKind::botKeys: recording.replayedBots.push_back(command.bot.player); break;
        case script::CommandKind::untilKey:
            throw ScriptError(command.line, "untilkey waits on the program: only the headless runner plays it");
        case script::CommandKind::computer: recording.computerRiders.push_back(command.computer); break;
        case script::CommandKind::bot:
            throw ScriptError(command.line, "bot starts a program: only the headless runner plays it");
        case script::CommandKind::keys:
        case script::CommandKind::shot: break;
        }
        for (const Keystroke key : command.keys) {
            recording.keys.push_back({scriptTime, key, command.kind == script::CommandKind::botKey});
        }
    }
    recording.endsAt = scriptTime;
    return recording;
}

std::optional<Recording> loadRecording(const std::filesystem::path& file, std::string& whyNot) {
    const std::optional<std::string> text = readBoundedFile(file, maxScriptBytes, whyNot);
    if (!text) return std::nullopt;
    try {
        return recordingFromScript(*text);
    } catch (const ScriptError& bad) {
        whyNot = file.string() + ": " + bad.what();
        return std::nullopt;
    }
}

}  // namespace platform
