/*
 * Checks the rules that involve more than one line of a script, and throws a ScriptError naming
 * the line at fault. Commands must be passed to take in script order, since it compares each with
 * what earlier ones left behind: riders chosen, bots replayed and the latest time. Shots are just
 * noted there, and checkShotNames looks for repeated names once all have been taken. The script's
 * text must outlive the checker, which holds a view of it and offsets into it.
 */
#include "platform/scripts/script_check.h"

#include <algorithm>
#include <string>

#include "platform/files/refusal.h"
#include "platform/machine/key_codes.h"

namespace platform::script {

namespace {

bool choosesRider(const Command& command) {
    return command.kind == CommandKind::computer || command.kind == CommandKind::bot ||
           command.kind == CommandKind::botKeys;
}

// Valid just for the kinds choosesRider accepts: computer keeps its player in a field of its own,
// the other two share `bot`.
int riderPlayer(const Command& command) {
    return command.kind == CommandKind::computer ? command.computer.player : command.bot.player;
}

// Has to accept the same characters as isValidShotName, or nameAt would end a name at the wrong
// place.
bool isShotNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

void ScriptCheck::take(const Command& command, std::string_view lineText) {
    const int line = command.line;
    if (recording && command.kind == CommandKind::bot) {
        throw ScriptError(line, "bot starts a program, which a recording never does");
    }
    // The name is the line's last word.
    if (command.kind == CommandKind::shot) {
        // The subtraction needs `lineText` to be a view into `text`, not a copy. The search runs
        // from the end because the name may also occur in the verb: in "shot t" the name is at 5,
        // not 3.
        const std::size_t offset = static_cast<std::size_t>(lineText.data() - text.data()) + lineText.rfind(command.shotName);
        shots.push_back({static_cast<std::uint32_t>(offset), line});
    }
    if (choosesRider(command)) {
        checkRiderPlace(command);
    } else {
        othersSeen = true;
    }
    if (command.kind == CommandKind::botKeys) replayedBot[command.bot.player] = true;
    if (command.kind == CommandKind::botKey) {
        const SteeringKey* steering = steeringKeyOfCode(command.keys[0].code);
        // The null check must come before the player is used as an index. A botkeys line has to
        // come earlier for its flag to be set.
        if (command.keys[0].scanCode != 0 || !steering || !replayedBot[steering->player]) {
            throw ScriptError(line, "botkey takes a steering key of a player that botkeys names");
        }
    }
    if (command.kind == CommandKind::at || command.kind == CommandKind::botKey) {
        // Both kinds share one clock. Equal times pass, so several keys can enter at the same
        // instant.
        if (command.at < lastAt) {
            throw ScriptError(line, "at " + atTime(command.at) + " comes before the at " + atTime(lastAt) +
                                        " of line " + std::to_string(lastAtLine));
        }
        lastAt = command.at;
        lastAtLine = line;
    }
}

void ScriptCheck::checkShotNames() {
    // Sorting brings equal names together, with the earliest line first in each group.
    std::sort(shots.begin(), shots.end(), [this](const ShotSeen& a, const ShotSeen& b) {
        const std::string_view nameA = nameAt(a.offset), nameB = nameAt(b.offset);
        return nameA != nameB ? nameA < nameB : a.line < b.line;
    });
    const ShotSeen* first = nullptr;
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const bool again = nameAt(shots[i].offset) == nameAt(shots[i - 1].offset);
        if (again && (!first || shots[i].line < first->line)) first = &shots[i];
        // Only the second of a name can be the first line at fault.
        while (again && i + 1 < shots.size() && nameAt(shots[i + 1].offset) == nameAt(shots[i].offset)) ++i;
    }
    if (first) throw ScriptError(first->line, "shot name " + quotedWord(nameAt(first->offset)) + " used twice");
}

std::string_view ScriptCheck::nameAt(std::uint32_t offset) const {
    std::size_t end = offset;
    while (end < text.size() && isShotNameCharacter(text[end])) ++end;
    return text.substr(offset, end - offset);
}

// The riders are chosen before the program starts, so the choice must
// come before anything that happens while it runs.
void ScriptCheck::checkRiderPlace(const Command& command) {
    const char* verb = command.kind == CommandKind::computer ? "computer"
                       : command.kind == CommandKind::bot    ? "bot"
                                                             : "botkeys";
    const int player = riderPlayer(command);
    // One flag per player covers all three verbs, so "computer 1" followed by "botkeys 1" is
    // refused. Being tested first, a repeat is reported as such even after other commands.
    if (riderChosen[player]) {
        throw ScriptError(command.line, std::string(verb) + ": player " + std::to_string(player) + " chosen twice");
    }
    if (othersSeen) throw ScriptError(command.line, std::string(verb) + " comes before every other command");
    riderChosen[player] = true;
}

}  // namespace platform::script
