// Script to key timeline, with the runner's own rules for when lines take
// effect: keys when the line before is done, waits adding up from where
// the last one ended, at lines at their time or at once when it has passed.
#include "platform/scripts/recording.h"

#include <algorithm>

#include "platform/files/whole_file.h"
#include "platform/scripts/script.h"

namespace platform {

namespace {

// The script's time once `command` has taken effect, from `scriptTime`.
Nanoseconds timeAfter(Nanoseconds scriptTime, const script::Command& command) {
    switch (command.kind) {
    case script::CommandKind::wait: return script::later(scriptTime, command.milliseconds * 1'000'000);
    case script::CommandKind::at:
    case script::CommandKind::botKey: return std::max(scriptTime, command.at);
    default: return scriptTime;
    }
}

}  // namespace

std::optional<TimedKeystroke> RecordedKeys::next() {
    while (taken == command.keys.size()) {
        if (!reader.next(command)) return std::nullopt;
        scriptTime = timeAfter(scriptTime, command);
        taken = 0;
    }
    return TimedKeystroke{scriptTime, command.keys[taken++], command.kind == script::CommandKind::botKey};
}

Recording recordingFromScript(std::string text) {
    Recording recording;
    script::ScriptReader reader(std::move(text));
    if (reader.cutLine() != 0) recording.notice = script::cutShortText(reader.cutLine());
    Nanoseconds scriptTime = 0;
    bool any = false;
    for (script::Command command; reader.next(command);) {
        any = true;
        scriptTime = timeAfter(scriptTime, command);
        switch (command.kind) {
        case script::CommandKind::botKeys: recording.replayedBots.push_back(command.bot.player); break;
        case script::CommandKind::untilKey:
            throw ScriptError(command.line, "untilkey waits on the program: only the headless runner plays it");
        case script::CommandKind::computer: recording.computerRiders.push_back(command.computer); break;
        case script::CommandKind::bot:
            throw ScriptError(command.line, "bot starts a program: only the headless runner plays it");
        default: break;
        }
    }
    if (!any) throw ScriptError(0, "an empty recording, with nothing to play");
    recording.endsAt = scriptTime;
    reader.rewind();
    recording.keys = RecordedKeys(std::move(reader));
    return recording;
}

std::optional<Recording> loadRecording(const std::filesystem::path& file, std::string& whyNot) {
    std::optional<std::string> text = readBoundedFile(file, maxScriptBytes, whyNot);
    if (!text) return std::nullopt;
    try {
        return recordingFromScript(std::move(*text));
    } catch (const ScriptError& bad) {
        whyNot = file.string() + ": " + bad.what();
        return std::nullopt;
    }
}

}  // namespace platform
