// The computer's levels are listed in one table; every document that names
// them holds, between its BEGIN and END computer levels lines, what that
// table makes. ZOLT_UPDATE_GOLDENS=1 writes the lists anew after a change.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/computer_riders.h"
#include "tests/support/written_block.h"

namespace {

std::string Level(int level) { return std::to_string(level); }
// Levels count from 1 and the table from 0, so level 1 reads entry 0; a level of 0 would read
// before the table.
const char* NameOf(int level) { return computerLevelNames[level - 1].name; }

std::string ReadmeTable() {
    std::string text = "| Level | Name | How it rides |\n|---|---|---|\n";
    for (int level = 1; level <= computerLevels; ++level) {
        text += "| " + Level(level) + " | " + NameOf(level) + (level == defaultComputerLevel ? " (the default)" : "") +
                " | " + computerLevelNames[level - 1].rides + " |\n";
    }
    return text;
}

std::string ManualLine() {
    std::string text;
    for (int level = 1; level <= computerLevels; ++level) {
        // The first test comes first so that a list of one level gets no separator. With three
        // levels the pieces join as 1 (A), 2 (B) or 3 (C).
        text += level == 1 ? "" : level == computerLevels ? " or " : ", ";
        text += Level(level) + " (" + NameOf(level) + (level == defaultComputerLevel ? ", the default" : "") + ")";
    }
    return text + ",\n";
}

std::string PageHint() {
    std::string text = "        ";
    for (int level = 1; level <= computerLevels; ++level) {
        // The separator is made a std::string first, since two plain character pointers cannot be
        // added.
        text += std::string(level == 1 ? "" : "; ") + NameOf(level) + " " + computerLevelNames[level - 1].hint;
    }
    return text + ".\n";
}

// Person takes index 0 of the script's array, which makes a level's number its index there. The
// default is written as a quoted string, not as a number.
std::string PageChoices() {
    std::string text = "  const levels = ['Person'";
    for (int level = 1; level <= computerLevels; ++level) text += std::string(", '") + NameOf(level) + "'";
    return text + "];\n  const defaultLevel = '" + Level(defaultComputerLevel) + "';\n";
}

// Each list must match its block to the character, so the indents and line ends built above count
// too.
TEST(ComputerLevels, EveryDocumentListsTheTablesLevels) {
    const struct {
        const char* path;  // below the source tree
        std::string (*list)();
    } documents[] = {
        {"README.md", ReadmeTable},
        {"tools/install/zoltbikes.6", ManualLine},
        {"page/index.html", PageHint},
        {"page/page.js", PageChoices},
    };
    for (const auto& [path, list] : documents) testing_support::ExpectWrittenBlock(path, "computer levels", list());
}

}  // namespace
