/*
 * Compares one marked block of a source-tree file with freshly made text, and in update mode
 * replaces that block alone. The file is split into three parts that join up to the original, and
 * binary streams keep the bytes around the block unchanged.
 */
#include "tests/support/written_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// The text between the line holding "BEGIN name" and the one holding "END
// name"; `before` and `after` get the rest.
bool SplitAtBlock(const std::string& text, const std::string& name, std::string& before, std::string& block,
                  std::string& after) {
    const std::size_t begin = text.find("BEGIN " + name);
    const std::size_t end = text.find("END " + name);
    if (begin == std::string::npos || end == std::string::npos) return false;
    const std::size_t blockStart = text.find('\n', begin) + 1;
    // The block ends after the last newline before END, leaving the marker lines outside: in
    // "BEGIN t\na\nEND t" it runs from 8 to 10, "a\n".
    const std::size_t blockEnd = text.rfind('\n', end) + 1;
    // A BEGIN line without a newline wraps npos + 1 to 0; END on or above the BEGIN line puts
    // blockEnd first.
    if (blockStart == 0 || blockEnd < blockStart) return false;
    before = text.substr(0, blockStart);
    block = text.substr(blockStart, blockEnd - blockStart);
    after = text.substr(blockEnd);
    return true;
}

}  // namespace

void ExpectWrittenBlock(const std::string& path, const std::string& name, const std::string& made) {
    SCOPED_TRACE(path);
    const std::string file = std::string(ZOLT_SOURCE_DIR) + "/" + path;
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << file;
    std::ostringstream text;
    text << in.rdbuf();
    std::string before, block, after;
    ASSERT_TRUE(SplitAtBlock(text.str(), name, before, block, after)) << "no BEGIN and END " << name << " lines";
    // A block is empty or ends in a newline, so `made` must too.
    if (block == made) return;
    const char* update = std::getenv("ZOLT_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << before << made << after;
        return;
    }
    EXPECT_EQ(block, made) << "ZOLT_UPDATE_GOLDENS=1 writes it anew";
}

}  // namespace testing_support
