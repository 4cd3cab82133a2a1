// The computer's levels are listed in one table; every document that names
// them holds, between its BEGIN and END computer levels lines, what that
// table makes. ZOLT_UPDATE_GOLDENS=1 writes the lists anew after a change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/machine/computer_riders.h"

namespace {

std::string Level(int level) { return std::to_string(level); }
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
        text += level == 1 ? "" : level == computerLevels ? " or " : ", ";
        text += Level(level) + " (" + NameOf(level) + (level == defaultComputerLevel ? ", the default" : "") + ")";
    }
    return text + ",\n";
}

std::string PageHint() {
    std::string text = "        ";
    for (int level = 1; level <= computerLevels; ++level) {
        text += std::string(level == 1 ? "" : "; ") + NameOf(level) + " " + computerLevelNames[level - 1].hint;
    }
    return text + ".\n";
}

std::string PageChoices() {
    std::string text = "  const levels = ['Person'";
    for (int level = 1; level <= computerLevels; ++level) text += std::string(", '") + NameOf(level) + "'";
    return text + "];\n  const defaultLevel = '" + Level(defaultComputerLevel) + "';\n";
}

struct Document {
    const char* path;  // below the source tree
    std::string (*list)();
};

// The text between the line holding "BEGIN computer levels" and the one
// holding "END computer levels"; `before` and `after` get the rest.
bool SplitAtList(const std::string& text, std::string& before, std::string& list, std::string& after) {
    const std::size_t begin = text.find("BEGIN computer levels");
    const std::size_t end = text.find("END computer levels");
    if (begin == std::string::npos || end == std::string::npos) return false;
    const std::size_t listStart = text.find('\n', begin) + 1;
    const std::size_t listEnd = text.rfind('\n', end) + 1;
    if (listStart == 0 || listEnd < listStart) return false;
    before = text.substr(0, listStart);
    list = text.substr(listStart, listEnd - listStart);
    after = text.substr(listEnd);
    return true;
}

TEST(ComputerLevels, EveryDocumentListsTheTablesLevels) {
    const Document documents[] = {
        {"README.md", ReadmeTable},
        {"tools/install/zoltbikes.6", ManualLine},
        {"page/index.html", PageHint},
        {"page/page.js", PageChoices},
    };
    const char* update = std::getenv("ZOLT_UPDATE_GOLDENS");
    for (const Document& document : documents) {
        SCOPED_TRACE(document.path);
        const std::string path = std::string(ZOLT_SOURCE_DIR) + "/" + document.path;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::ostringstream text;
        text << in.rdbuf();
        std::string before, list, after;
        ASSERT_TRUE(SplitAtList(text.str(), before, list, after)) << "no BEGIN and END computer levels lines";
        const std::string made = document.list();
        if (list == made) continue;
        if (update && std::string(update) == "1") {
            std::ofstream(path, std::ios::binary) << before << made << after;
            continue;
        }
        EXPECT_EQ(list, made) << "ZOLT_UPDATE_GOLDENS=1 writes it anew";
    }
}

}  // namespace
