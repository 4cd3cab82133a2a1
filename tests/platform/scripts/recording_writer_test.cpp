// The recording file: written line by line, and read back as the same keys.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scripts/recording_writer.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/script.h"

namespace {

using platform::RecordingWriter;

// Every key of a recording, read out of a copy of it.
std::vector<platform::TimedKeystroke> AllKeys(platform::Recording recording) {
    std::vector<platform::TimedKeystroke> keys;
    while (const auto key = recording.keys.next()) keys.push_back(*key);
    return keys;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingWriterTest : public ::testing::Test {
protected:
    // One per test: CTest runs them side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string("zolt-recorder-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RecordingWriterTest, WritesAsItGoesAndReadsBackAsTheSameKeys) {
    const std::filesystem::path file = dir / "deeper" / "session.txt";
    RecordingWriter recorder(file, "--record session.txt");
    recorder.clockAt(999'999'999);
    recorder.entered({1'500'000'017, {13, 0}});
    recorder.entered({1'500'000'017, {0, 75}});
    recorder.clockAt(2'400'000'000);
    recorder.clockAt(2'500'000'017);
    // Already on disk before the session ends.
    const std::string partial = ReadAll(file);
    EXPECT_NE(partial.find("# options: --record session.txt\n"), std::string::npos);
    EXPECT_NE(partial.find("\nat 1500.000017 Enter\nat 1500.000017 Left\nat 2500.000017\n"), std::string::npos);
    EXPECT_EQ(partial.rfind("# ZoltBikes ", 0), 0u);

    recorder.ended(3'000'000'000, true);
    const platform::Recording back = platform::recordingFromScript(ReadAll(file));
    const auto keys = AllKeys(back);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].at, 1'500'000'017);
    EXPECT_EQ(keys[1].key.scanCode, 75);
    // The program quit by itself at 3 s: the replay lets it, one instant on.
    EXPECT_EQ(back.endsAt, 3'000'000'001);
}

TEST_F(RecordingWriterTest, AClosedSessionEndsWhereItClosed) {
    RecordingWriter recorder(dir / "closed.txt", "");
    recorder.ended(42'000'000, false);
    EXPECT_EQ(platform::recordingFromScript(ReadAll(dir / "closed.txt")).endsAt, 42'000'000);
    EXPECT_NE(ReadAll(dir / "closed.txt").find("# options: none\n"), std::string::npos);
}

TEST_F(RecordingWriterTest, ComputerRidersAreChosenAgainByTheReplay) {
    std::string whyNot;
    const auto rider = platform::parseComputerOption("2:4:77", whyNot);
    ASSERT_TRUE(rider) << whyNot;
    {
        RecordingWriter recorder(dir / "against.txt", "--computer 2:4:77", {*rider});
        recorder.entered({5'000'000, {'a', 0}});
        recorder.ended(9'000'000, false);
    }
    const platform::Recording back = platform::recordingFromScript(ReadAll(dir / "against.txt"));
    ASSERT_EQ(back.computerRiders.size(), 1u);
    EXPECT_EQ(back.computerRiders[0].player, 2);
    EXPECT_EQ(back.computerRiders[0].choice.level, 4);
    EXPECT_EQ(back.computerRiders[0].choice.seed, 77u);
    EXPECT_EQ(AllKeys(back).size(), 1u);
}

// At its bound the recording stops between lines, saying so, and plays up
// to the key that did not fit, where its replay ends.
TEST_F(RecordingWriterTest, AFullRecordingStopsAtItsBoundWithALineSayingSo) {
    constexpr std::size_t bound = 4096;
    std::size_t typed = 0;
    {
        RecordingWriter recorder(dir / "full.txt", "");
        recorder.limitTo(bound);
        for (; typed < 1000; ++typed) recorder.entered({static_cast<platform::Nanoseconds>(typed + 1) * 1'000'000, {'a', 0}});
        recorder.ended(2'000'000'000, false);
    }
    const std::string text = ReadAll(dir / "full.txt");
    EXPECT_LE(text.size(), bound);
    EXPECT_GT(text.size(), bound - 200);
    EXPECT_EQ(text.find("# the session was closed"), std::string::npos) << "written past the stop";
    const std::size_t stop = text.find("\n# the recording stops here: it holds the most a recording may, 4096 bytes\n");
    ASSERT_NE(stop, std::string::npos) << text;
    const platform::Recording back = platform::recordingFromScript(text);
    const auto keys = AllKeys(back);
    ASSERT_GT(keys.size(), 100u);
    ASSERT_LT(keys.size(), typed);
    EXPECT_EQ(back.endsAt, static_cast<platform::Nanoseconds>(keys.size() + 1) * 1'000'000);
}

// The folder that cannot be made is named with the system's reason (a
// dangling link in the way is "File exists", never "No such file").
TEST_F(RecordingWriterTest, AFolderThatCannotBeMadeIsRefusedWithItsReason) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    std::filesystem::create_symlink("nowhere", dir / "link");
    const struct {
        std::filesystem::path place;
        std::string reason;
    } cases[] = {
        {dir / "file" / "below.txt", "cannot make the folder " + (dir / "file").string() + ": Not a directory"},
        {dir / "link" / "sub" / "below.txt", "cannot make the folder " + (dir / "link" / "sub").string() + ": File exists"},
    };
    for (const auto& c : cases) {
        try {
            RecordingWriter recorder(c.place, "");
            ADD_FAILURE() << "recorded into " << c.place;
        } catch (const std::runtime_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos) << refused.what();
        }
    }
}

TEST_F(RecordingWriterTest, ATakenNameIsNeverWrittenInto) {
    // Two sessions started in the same second, as two --record-all windows.
    RecordingWriter first(dir / "session.txt", "one");
    RecordingWriter second(dir / "session.txt", "two");
    RecordingWriter third(dir / "session.txt", "three");
    EXPECT_EQ(second.path(), dir / "session-2.txt");
    EXPECT_EQ(third.path(), dir / "session-3.txt");
    first.entered({5'000'000, {'a', 0}});
    second.entered({6'000'000, {'b', 0}});
    first.ended(7'000'000, false);
    second.ended(8'000'000, false);
    EXPECT_EQ(AllKeys(platform::recordingFromScript(ReadAll(first.path()))).at(0).key.code, 'a');
    EXPECT_EQ(AllKeys(platform::recordingFromScript(ReadAll(second.path()))).at(0).key.code, 'b');
    third.discard();
    EXPECT_FALSE(std::filesystem::exists(third.path()));
}

TEST_F(RecordingWriterTest, WhatIsNoFileIsRefused) {
    std::filesystem::create_directories(dir / "folder");
    for (const std::filesystem::path& place : {std::filesystem::path("/dev/null"), dir / "folder"}) {
        try {
            RecordingWriter recorder(place, "");
            ADD_FAILURE() << "recorded into " << place;
        } catch (const std::runtime_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(place.string()), std::string::npos) << refused.what();
        }
    }
}

// Cut anywhere, as by a crash, a kill or a full disk, a recording plays up to
// its last whole line: the keys so far and no other, and it says so when the
// cut fell inside a line; with no line left to play it is refused.
TEST_F(RecordingWriterTest, EveryPrefixPlaysUpToItsLastWholeLine) {
    std::string whyNot;
    const auto rider = platform::parseComputerOption("2:3:9", whyNot);
    {
        RecordingWriter recorder(dir / "whole.txt", "--computer 2:3:9", {*rider});
        for (platform::Nanoseconds i = 1; i <= 12; ++i) {
            recorder.clockAt(i * 700'000'000);
            recorder.entered({i * 700'000'000 + 123'456, {static_cast<std::uint8_t>('a' + i), 0}});
        }
        recorder.ended(9'876'543'210, true);
    }
    const std::string whole = ReadAll(dir / "whole.txt");
    const platform::Recording all = platform::recordingFromScript(whole);
    const auto allKeys = AllKeys(all);
    ASSERT_EQ(allKeys.size(), 12u);
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string prefix = whole.substr(0, cut);
        const bool betweenLines = cut == 0 || whole[cut - 1] == '\n';
        platform::Recording part;
        try {
            part = platform::recordingFromScript(prefix);
        } catch (const platform::ScriptError& refused) {
            // Only the header comment, and a first command cut short, hold nothing to play.
            const std::string wholeLines = prefix.substr(0, prefix.rfind('\n') + 1);
            EXPECT_EQ(wholeLines.find("\ncomputer"), std::string::npos) << refused.what();
            continue;
        }
        EXPECT_EQ(part.notice.empty(), betweenLines) << part.notice;
        const auto partKeys = AllKeys(part);
        ASSERT_LE(partKeys.size(), allKeys.size());
        EXPECT_TRUE(std::equal(partKeys.begin(), partKeys.end(), allKeys.begin(),
                               [](const auto& a, const auto& b) { return a.at == b.at && a.key.code == b.key.code; }));
        EXPECT_LE(part.endsAt, all.endsAt);
        EXPECT_EQ(part.computerRiders.size(), 1u);
    }
}

// In a child with a mount namespace of its own: records into a 4 KB tmpfs
// until the disk is full, then reads the recording back. 0: it plays up to
// its last whole line; 77: no tmpfs could be mounted here; 1: it did not.
int RecordOntoAFullDisk(const std::filesystem::path& dir) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    std::filesystem::create_directories(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4k") != 0) return 77;
    std::size_t typed = 0;
    {
        RecordingWriter recorder(dir / "full.txt", "--record full.txt");
        for (; typed < 1000; ++typed) recorder.entered({static_cast<platform::Nanoseconds>(typed) * 1'000'000, {'a', 0}});
        recorder.ended(2'000'000'000, false);
    }
    const std::string text = ReadAll(dir / "full.txt");
    try {
        const platform::Recording back = platform::recordingFromScript(text);
        const bool cutInLine = !text.ends_with('\n');
        const std::size_t played = AllKeys(back).size();
        std::fprintf(stderr, "%zu bytes on the full disk, %zu keys of %zu played; %s\n", text.size(), played, typed,
                     back.notice.empty() ? "cut between lines" : back.notice.c_str());
        return text.size() >= 4096 && played > 100 && played < typed &&
                       back.notice.empty() != cutInLine
                   ? 0
                   : 1;
    } catch (const platform::ScriptError& refused) {
        std::fprintf(stderr, "refused: %s\n", refused.what());
        return 1;
    }
}

TEST_F(RecordingWriterTest, AFullDiskCutsTheRecordingWhereItStillPlays) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const pid_t child = ::fork();
    if (child == 0) ::_exit(RecordOntoAFullDisk(dir));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DefaultRecordingPath, FollowsTheStateDirectory) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", "/somewhere/state", 1);
    const std::filesystem::path path = platform::defaultRecordingPath();
    EXPECT_EQ(path.parent_path(), "/somewhere/state/zoltbikes/recordings");
    EXPECT_EQ(path.extension(), ".txt");
    unsetenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string keepHome = home ? home : "";
    if (home && *home) {
        EXPECT_EQ(platform::defaultRecordingPath().parent_path(),
                  std::filesystem::path(home) / ".local/state/zoltbikes/recordings");
    }
    // Without HOME, the home folder the password database gives; never the current directory.
    unsetenv("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(platform::defaultRecordingPath().parent_path(),
              std::filesystem::path(user->pw_dir) / ".local/state/zoltbikes/recordings");
    if (home) setenv("HOME", keepHome.c_str(), 1);
    if (saved) setenv("XDG_STATE_HOME", keep.c_str(), 1);
}

}  // namespace
