/*
 * Compares a test's picture or trace with a stored golden file. A match writes nothing. After a
 * difference, or when there is no golden, the result is written out: over the golden if
 * ZOLT_UPDATE_GOLDENS is 1, which counts as success, and otherwise under golden_failures in the
 * working directory, with a failure that names both files. Pictures are compared as palette
 * indices, traces as text in which long runs of tones have been shortened.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "platform/headless/png_writer.h"
#include "tests/support/frames.h"

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// Runs of tones longer than this are kept as their ends and a digest.
constexpr std::size_t longestToneRun = 16;

// Only the exact text "1" turns updating on; unset, empty or "true" leaves the goldens alone.
bool UpdatingGoldens() {
    const char* update = std::getenv("ZOLT_UPDATE_GOLDENS");
    return update != nullptr && std::string_view(update) == "1";
}

fs::path GoldenFile(const std::string& name, const char* extension) {
    return fs::path(ZOLT_GOLDENS) / (name + extension);
}

fs::path FailureFile(const std::string& name, const char* extension) {
    return fs::path("golden_failures") / (name + extension);
}

// Written beside its place and renamed there, so that tests writing the same
// golden at once leave a whole file.
template <typename Write>
void WriteWhole(const fs::path& file, Write write) {
    fs::create_directories(file.parent_path());
    // The process id keeps apart the partial files of test processes that run at once.
    const fs::path partial = file.string() + ".partial" + std::to_string(getpid());
    write(partial);
    fs::rename(partial, file);
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteWhole(file, [&](const fs::path& to) { std::ofstream(to) << text; });
}

bool IsTone(const std::string& line) { return line.find(" tone ") != std::string::npos; }

// Covers lines from `from` up to but not including `to`. The newline is hashed too, so text moving
// from one line to the next changes the digest.
std::uint64_t Digest(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = from; i < to; ++i) {
        for (const char c : lines[i] + '\n') hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::string GoldenTraceText(const std::vector<std::string>& lines) {
    std::ostringstream text;
    // No step in the loop header: each branch moves i on, by a whole run or by one line.
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i;
        while (end < lines.size() && IsTone(lines[end])) ++end;
        // A run of 16 tones stays whole; one of 20 becomes its first line, a line for the 18
        // between with their digest, and its last line. Any change inside a shortened run
        // therefore still shows, but not where it is.
        if (end - i > longestToneRun) {
            text << lines[i] << "\n... " << end - i - 2 << " tone lines, FNV-1a " << std::hex
                 << Digest(lines, i + 1, end - 1) << std::dec << "\n" << lines[end - 1] << "\n";
            i = end;
        } else {
            text << lines[i++] << "\n";
        }
    }
    return text.str();
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where two pictures of one size differ, or "" when they do not.
std::string Differences(const platform::Frame& golden, const platform::Frame& frame) {
    // The box starts inside out, so the first differing pixel sets all four sides: a lone one at
    // (5, 3) gives (5, 3)-(5, 3).
    int count = 0, left = golden.width, top = golden.height, right = -1, bottom = -1;
    std::ostringstream first;
    for (int y = 0; y < golden.height; ++y) {
        for (int x = 0; x < golden.width; ++x) {
            if (golden.at(x, y) == frame.at(x, y)) continue;
            // Rows are scanned from the top, so the pixel reported first is the leftmost one in
            // the highest differing row.
            if (count++ == 0) {
                first << "; first at (" << x << ", " << y << "): golden " << int{golden.at(x, y)}
                      << ", now " << int{frame.at(x, y)};
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0) return "";
    std::ostringstream text;
    text << count << " pixels differ within (" << left << ", " << top << ")-(" << right << ", " << bottom
         << ")" << first.str();
    return text.str();
}

testing::AssertionResult Failed(const fs::path& golden, const std::string& why, const fs::path& got) {
    return testing::AssertionFailure() << golden.string() << ": " << why << "; what the test got is "
                                       << fs::absolute(got).string()
                                       << "; ZOLT_UPDATE_GOLDENS=1 makes it the golden if the change is meant";
}

}  // namespace

testing::AssertionResult MatchesGolden(const platform::Frame& frame, const std::string& name) {
    const fs::path golden = GoldenFile(name, ".png");
    std::string why = "no such golden";
    if (fs::exists(golden)) {
        const platform::Frame expected = ReadFramePng(golden);
        // Sizes are compared first because Differences walks the golden's width and height and
        // reads the picture at the same points.
        if (expected.width != frame.width || expected.height != frame.height) {
            why = "the golden is " + std::to_string(expected.width) + "x" + std::to_string(expected.height) +
                  ", the picture " + std::to_string(frame.width) + "x" + std::to_string(frame.height);
        } else {
            why = Differences(expected, frame);
        }
        // An empty reason means no difference. This comes before the update check, so a golden
        // that still matches is not rewritten.
        if (why.empty()) return testing::AssertionSuccess();
    }
    const fs::path written = UpdatingGoldens() ? golden : FailureFile(name, ".png");
    WriteWhole(written, [&](const fs::path& to) { platform::writePng(to, frame); });
    if (UpdatingGoldens()) return testing::AssertionSuccess() << "rewrote " << golden.string();
    return Failed(golden, why, written);
}

testing::AssertionResult MatchesGoldenTrace(const std::vector<std::string>& lines, const std::string& name) {
    const fs::path golden = GoldenFile(name, ".trace");
    const std::string text = GoldenTraceText(lines);
    std::string why = "no such golden";
    if (fs::exists(golden)) {
        const std::string expected = ReadText(golden);
        if (expected == text) return testing::AssertionSuccess();
        const auto at = std::mismatch(expected.begin(), expected.end(), text.begin(), text.end()).first;
        const auto line = std::count(expected.begin(), at, '\n') + 1;
        why = "the trace differs from line " + std::to_string(line) + " on";
    }
    const fs::path written = UpdatingGoldens() ? golden : FailureFile(name, ".trace");
    WriteText(written, text);
    if (UpdatingGoldens()) return testing::AssertionSuccess() << "rewrote " << golden.string();
    return Failed(golden, why, written);
}

}  // namespace testing_support
