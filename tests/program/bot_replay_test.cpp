// A match against a bot replays exactly from its recording: the recorder
// writes the bot's turns as botkey lines beside a person's keys (here a held
// key, 30 a second, whose codes share the buffer with the riders' keys), and
// the replay, with no bot running, plays the same match to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "match/round_loop.h"
#include "platform/bots/bot_rider.h"
#include "platform/machine/machine.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/recording_writer.h"

namespace platform {
namespace {

struct MatchEnd {
    Nanoseconds at = 0;
    std::uint16_t won1 = 0;
    std::uint16_t won2 = 0;
};

// A level 5 rider on player 1, player 2's keys from `keys` and `bots`.
MatchEnd PlayOneMatch(KeyTimeline& keys, const std::vector<int>& replayedBots, const BotRiders* bots) {
    NullHost host;
    attachKeyTimeline(&keys);
    MatchEnd end;
    runProgram(host, [&] {
        chooseComputerRider(1, {5, 77});
        chooseReplayedBots(replayedBots);
        if (bots) bots->choose();
        PlayMatch(end.won1, end.won2);
        end.at = now();
    });
    attachKeyTimeline(nullptr);
    return end;
}

TEST(BotReplay, AMatchAgainstABotReplaysFromItsRecording) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zolt-bot-replay-" + std::to_string(getpid()) + ".txt");
    MatchEnd live;
    {
        RecordingWriter recorder(file, "--bot 2:...", {{1, {5, 77}, true}}, {2});
        KeyTimeline keys;
        for (Nanoseconds at = 2 * nsPerMs * 1000; at < 120 * nsPerMs * 1000; at += 33 * nsPerMs) {
            keys.add({at, Keystroke{'x', 0}});
        }
        keys.observe([&](const TimedKeystroke& key) { recorder.entered(key); });
        observeBotKeys([&](Nanoseconds at, Keystroke key) { recorder.entered({at, key, true}); });
        BotRiders bots;
        std::string whyNot;
        ASSERT_TRUE(bots.start({{2, "exec python3 " ZOLT_SOURCE_DIR "/bots/tiny_bot.py"}}, whyNot)) << whyNot;
        live = PlayOneMatch(keys, {}, &bots);
        observeBotKeys({});
        recorder.ended(live.at, true);
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nbotkeys 2\n"), std::string::npos);
    EXPECT_NE(text.find(" 4\n"), std::string::npos) << "the bot never turned";

    std::string whyNot;
    std::optional<Recording> recording = loadRecording(file, whyNot);
    std::filesystem::remove(file);
    ASSERT_TRUE(recording) << whyNot;
    EXPECT_EQ(recording->replayedBots, std::vector<int>{2});
    KeyTimeline replayKeys;
    KeyTimeline withoutBotKeys;
    while (const auto key = recording->keys.next()) {
        replayKeys.add(*key);
        if (!key->byBot) withoutBotKeys.add(*key);
    }
    const MatchEnd replayed = PlayOneMatch(replayKeys, recording->replayedBots, nullptr);
    EXPECT_EQ(replayed.at, live.at);
    EXPECT_EQ(replayed.won1, live.won1);
    EXPECT_EQ(replayed.won2, live.won2);
    // Without its turns the bot's rider rides another match.
    EXPECT_NE(PlayOneMatch(withoutBotKeys, recording->replayedBots, nullptr).at, live.at);
}

}  // namespace
}  // namespace platform
