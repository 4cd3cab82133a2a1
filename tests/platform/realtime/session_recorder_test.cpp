// The recording file: written line by line, and read back as the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/realtime/session_recorder.h"
#include "platform/session/recording.h"

namespace {

using platform::SessionRecorder;

// Drives a SessionRecorder with made-up clock times and keys, then reads its file back as text and
// through recordingFromScript to see that a replay gets the same keys, end and computer riders.
// Each recorder test works in a folder of its own, named after the test. A recorder is given its
// keys and clock in time order, and ended last. The final test checks where recordings go by
// default, by changing the environment of the process.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SessionRecorderTest : public ::testing::Test {
protected:
    // One per test: CTest runs them side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string("zolt-recorder-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run may have left. The folder is not made here, so the recorder has to
    // make it.
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SessionRecorderTest, WritesAsItGoesAndReadsBackAsTheSameKeys) {
    const std::filesystem::path file = dir / "deeper" / "session.txt";
    SessionRecorder recorder(file, "--record session.txt");
    recorder.clockAt(999'999'999);
    recorder.entered({1'500'000'017, {13, 0}});
    recorder.entered({1'500'000'017, {0, 75}});
    // This is 0.9 s after the last key and writes no line; the next call, exactly 1 s after it,
    // does. The text expected below has no line between Left and 2500.000017.
    recorder.clockAt(2'400'000'000);
    recorder.clockAt(2'500'000'017);
    // Already on disk before the session ends.
    const std::string partial = ReadAll(file);
    EXPECT_NE(partial.find("# options: --record session.txt\n"), std::string::npos);
    EXPECT_NE(partial.find("\nat 1500.000017 Enter\nat 1500.000017 Left\nat 2500.000017\n"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(partial.rfind("# ZoltBikes ", 0), 0u);

    recorder.ended(3'000'000'000, true);
    const platform::Recording back = platform::recordingFromScript(ReadAll(file));
    ASSERT_EQ(back.keys.size(), 2u);
    EXPECT_EQ(back.keys[0].at, 1'500'000'017);
    EXPECT_EQ(back.keys[1].key.scanCode, 75);
    // The program quit by itself at 3 s: the replay lets it, one instant on.
    EXPECT_EQ(back.endsAt, 3'000'000'001);
}

TEST_F(SessionRecorderTest, AClosedSessionEndsWhereItClosed) {
    SessionRecorder recorder(dir / "closed.txt", "");
    // A session closed from outside ends at the given time itself, without the extra nanosecond of
    // one that quit by itself.
    recorder.ended(42'000'000, false);
    EXPECT_EQ(platform::recordingFromScript(ReadAll(dir / "closed.txt")).endsAt, 42'000'000);
    EXPECT_NE(ReadAll(dir / "closed.txt").find("# options: none\n"), std::string::npos);
}

TEST_F(SessionRecorderTest, ComputerRidersAreChosenAgainByTheReplay) {
    std::string whyNot;
    const auto rider = platform::parseComputerOption("2:4:77", whyNot);
    ASSERT_TRUE(rider) << whyNot;
    {
        SessionRecorder recorder(dir / "against.txt", "--computer 2:4:77", {*rider});
        recorder.entered({5'000'000, {'a', 0}});
        recorder.ended(9'000'000, false);
    }
    const platform::Recording back = platform::recordingFromScript(ReadAll(dir / "against.txt"));
    ASSERT_EQ(back.computerRiders.size(), 1u);
    EXPECT_EQ(back.computerRiders[0].player, 2);
    EXPECT_EQ(back.computerRiders[0].choice.level, 4);
    EXPECT_EQ(back.computerRiders[0].choice.seed, 77u);
    EXPECT_EQ(back.keys.size(), 1u);
}

TEST_F(SessionRecorderTest, AnUnwritablePlaceIsRefused) {
    std::filesystem::create_directories(dir);
    // A plain file stands where a folder is needed, so the path below it cannot be made.
    std::ofstream(dir / "file") << "x";
    EXPECT_THROW(SessionRecorder(dir / "file" / "below.txt", ""), std::runtime_error);
}

TEST(DefaultRecordingPath, FollowsTheStateDirectory) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied because the pointer from getenv may not outlive the setenv below.
    const std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", "/somewhere/state", 1);
    const std::filesystem::path path = platform::defaultRecordingPath();
    EXPECT_EQ(path.parent_path(), "/somewhere/state/zoltbikes/recordings");
    EXPECT_EQ(path.extension(), ".txt");
    unsetenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(platform::defaultRecordingPath().parent_path(),
                  std::filesystem::path(home) / ".local/state/zoltbikes/recordings");
    }
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("XDG_STATE_HOME", keep.c_str(), 1);
}

}  // namespace
