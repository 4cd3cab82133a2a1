// The keyboard, speaker, pause, generator and exit services on the machine.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/services.h"

namespace {

using platform::Keystroke;
using platform::Nanoseconds;

// A key without a character has 0 as its character code and is read as two codes, here 0 and then
// 75.
constexpr Keystroke left{0, 75};
constexpr Keystroke right{0, 77};
constexpr Keystroke character(char c) { return Keystroke{static_cast<std::uint8_t>(c), 0}; }

// Hands over one arriving key per wait; with none left it stops the program.
struct KeyFeedHost : platform::Host {
    std::deque<Keystroke> arriving;
    int waits = 0;
    std::vector<std::pair<Nanoseconds, int>> speakerChanges;
    // No clock time is negative, so -1 means that the host has not been told of an advance.
    Nanoseconds lastAdvance = -1;

    void clockAdvanced(Nanoseconds now) override { lastAdvance = now; }
    // Throwing when the queue is empty ends a program that would otherwise wait for ever, and lets
    // a test see that it blocked.
    void waitForKeystroke() override {
        ++waits;
        if (arriving.empty()) throw platform::ProgramStop{0, true};
        platform::pushKeystroke(arriving.front());
        arriving.pop_front();
    }
    void speakerChanged(Nanoseconds at, int hz) override { speakerChanges.emplace_back(at, hz); }
    bool openDisplay(int, int, std::string&) override { return true; }
};

class Services : public ::testing::Test {
protected:
    void SetUp() override { platform::startMachine(host); }
    // The machine keeps using the host it was started with, and the fixture's host is destroyed
    // after the test. The static host outlives the fixtures, so the machine is never left with one
    // that is gone.
    void TearDown() override {
        static platform::NullHost idle;
        platform::startMachine(idle);
    }
    void push(const std::vector<Keystroke>& keys) {
        // A failed ASSERT leaves this helper but not the test that called it.
        for (const Keystroke key : keys) ASSERT_TRUE(platform::pushKeystroke(key));
    }
    // The loop ends on a false keyWaiting. Another keyWaiting straight after it would be the
    // second false in a row and block, so a test must make some other call or restart the machine
    // first.
    std::vector<int> readAll() {
        std::vector<int> codes;
        while (keyWaiting()) codes.push_back(readKeyCode());
        return codes;
    }
    KeyFeedHost host;
};

TEST_F(Services, KeystrokesGiveTheirCodesInOrder) {
    struct Case {
        const char* name;
        std::vector<Keystroke> keys;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"character", {character('a')}, {'a'}},
        {"cursor left", {left}, {0, 75}},
        {"mixed", {character('A'), right, character(13), left}, {'A', 0, 77, 13, 0, 75}},
        {"scan code equal to a letter", {Keystroke{0, 'Q'}}, {0, 'Q'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::startMachine(host);
        push(c.keys);
        EXPECT_EQ(readAll(), c.codes);
        EXPECT_TRUE(platform::keyboardEmpty());
    }
}

TEST_F(Services, BufferHoldsFifteenKeystrokesAndDropsTheNext) {
    // Even steps push characters and odd ones cursor left: 8 characters and 7 two-code keys. The
    // limit counts keystrokes, not codes, so all 15 fit although they read as 22 codes.
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(platform::pushKeystroke(i % 2 ? left : character('a' + i)));
    EXPECT_FALSE(platform::pushKeystroke(character('z')));
    EXPECT_EQ(readKeyCode(), 'a');
    EXPECT_TRUE(platform::pushKeystroke(character('y')));
    EXPECT_FALSE(platform::pushKeystroke(character('z')));
    const std::vector<int> codes = readAll();
    // 14 left: 7 characters, 7 two-code keys, then the 'y' that found room.
    EXPECT_EQ(codes.size(), 7u + 2 * 7u + 1u);
    EXPECT_EQ(codes.back(), 'y');
}

TEST_F(Services, SecondCodeIsWaitingAndSurvivesAFreedSlot) {
    push({left});
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(readKeyCode(), 0);
    // The keystroke's second code still counts as input after its first is read, so a program that
    // saw the 0 can rely on the scan code being there without a wait.
    EXPECT_FALSE(platform::keyboardEmpty());
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(readKeyCode(), 75);
    EXPECT_TRUE(platform::keyboardEmpty());
}

TEST_F(Services, FlushKeysDropsQueuedKeysAndAPendingScanCode) {
    push({right, character('x'), left});
    // Reading the 0 leaves the 77 of cursor right pending, which the flush must drop along with
    // the two keys behind it. Were it left, the next read would take it for the letter M.
    EXPECT_EQ(readKeyCode(), 0);
    flushKeys();
    EXPECT_TRUE(platform::keyboardEmpty());
    EXPECT_EQ(host.waits, 0);
}

TEST_F(Services, ReadKeyCodeWaitsOnTheHostWhenEmpty) {
    host.arriving = {character('z')};
    EXPECT_EQ(readKeyCode(), 'z');
    EXPECT_EQ(host.waits, 1);
    // The queue is used up, so this read reaches the throw in waitForKeystroke.
    EXPECT_THROW(readKeyCode(), platform::ProgramStop);
}

TEST_F(Services, SecondFalseKeyWaitingInARowBlocksForAKey) {
    host.arriving = {character('k')};
    // The first false answer returns at once. The second call in a row hands control to the host,
    // which pushes the k, and so it answers true.
    EXPECT_FALSE(keyWaiting());
    EXPECT_EQ(host.waits, 0);
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(host.waits, 1);
    EXPECT_EQ(readKeyCode(), 'k');
}

TEST_F(Services, AnyOtherCallBetweenTwoFalseAnswersKeepsPolling) {
    // What counts is that a call was made, not that it had an effect: the pause and the charge of
    // 0 move no time, and the tone of 5 Hz is too low to sound.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"waitMilliseconds", [] { waitMilliseconds(0); }},
        {"speakerTone ignored", [] { speakerTone(5); }},
        {"speakerOff", [] { speakerOff(); }},
        {"randomBelow", [] { randomBelow(10); }},
        {"flushKeys", [] { flushKeys(); }},
        {"graphics call", [] { platform::chargeTime(0); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // The restart also forgets the false answer that ended the previous round; without that,
        // the next keyWaiting would block.
        platform::startMachine(host);
        EXPECT_FALSE(keyWaiting());
        call();
        EXPECT_FALSE(keyWaiting());
        EXPECT_EQ(host.waits, 0);
    }
    // A host with nothing to give stops a polling program.
    EXPECT_THROW(keyWaiting(), platform::ProgramStop);
}

TEST_F(Services, EachCallAdvancesTheClockAndTellsTheHost) {
    const std::vector<std::tuple<const char*, std::function<void()>, Nanoseconds>> calls = {
        {"keyWaiting", [] { keyWaiting(); }, 5'000},
        {"readKeyCode", [] { readKeyCode(); }, 5'000},
        {"flushKeys", [] { flushKeys(); }, 5'000},
        {"speakerTone", [] { speakerTone(440); }, 10'000},
        {"speakerOff", [] { speakerOff(); }, 10'000},
        {"randomBelow", [] { randomBelow(3); }, 2'000},
        {"wait 0", [] { waitMilliseconds(0); }, 0},
        {"wait 20", [] { waitMilliseconds(20); }, 20'000'000},
        {"wait 180", [] { waitMilliseconds(180); }, 180'000'000},
        {"wait longest", [] { waitMilliseconds(65535); }, 65'535'000'000},
    };
    for (const auto& [name, call, cost] : calls) {
        SCOPED_TRACE(name);
        platform::startMachine(host);
        // The waiting key keeps keyWaiting and readKeyCode from blocking, so the time measured is
        // the charge of the call alone.
        push({character('a')});
        const Nanoseconds before = platform::now();
        call();
        EXPECT_EQ(platform::now() - before, cost);
        // Starting the machine does not itself report an advance, so lastAdvance still holds the
        // previous case's time here. For the pause of 0 this shows that the host is told even when
        // the clock stands still.
        EXPECT_EQ(host.lastAdvance, platform::now());
    }
}

TEST_F(Services, AQuietHostHearsOfTheClockFromItsTimeOn) {
    // The bound is inclusive: the advance to 20 ms goes unreported, the one that lands exactly on
    // 30 ms is reported, and so is the next.
    platform::quietUntil(30'000'000);
    waitMilliseconds(20);
    EXPECT_EQ(host.lastAdvance, -1);
    waitMilliseconds(10);
    EXPECT_EQ(host.lastAdvance, 30'000'000);
    waitMilliseconds(1);
    EXPECT_EQ(host.lastAdvance, 31'000'000);
    platform::quietUntil(100'000'000);
    platform::startMachine(host);  // a fresh machine forgets it
    // If the quiet time of 100 ms had outlived the restart, this advance to 1 ms would not be
    // heard.
    waitMilliseconds(1);
    EXPECT_EQ(host.lastAdvance, 1'000'000);
}

TEST_F(Services, TonesOfEighteenHertzOrLessChangeNothing) {
    struct Case {
        const char* name;
        std::vector<int> tones;  // -1: speakerOff
        int sounding;
        std::vector<int> changes;
    };
    // The limit lies between 18 and 19. A tone of 0 is ignored like other low ones and does not
    // silence the speaker; that takes speakerOff. Ignored tones leave no entry in the list of
    // changes.
    const std::vector<Case> cases = {
        {"zero keeps the tone", {32, 0}, 32, {32}},
        {"18 keeps the silence", {18}, 0, {}},
        {"19 sounds", {19}, 19, {19}},
        {"replaced", {256, 512}, 512, {256, 512}},
        {"off", {256, -1}, 0, {256, 0}},
        {"off then low", {256, -1, 10}, 0, {256, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::startMachine(host);
        // The host outlives the restart, so its record of the previous case has to be emptied by
        // hand.
        host.speakerChanges.clear();
        for (int tone : c.tones) tone < 0 ? speakerOff() : speakerTone(static_cast<std::uint16_t>(tone));
        EXPECT_EQ(platform::speakerHz(), c.sounding);
        std::vector<int> changes;
        for (const auto& change : host.speakerChanges) changes.push_back(change.second);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(Services, SpeakerChangesAreStampedWhenCalled) {
    waitMilliseconds(40);
    speakerTone(100);
    speakerOff();
    ASSERT_EQ(host.speakerChanges.size(), 2u);
    // A change carries the time before its own call is charged: the tone is stamped at exactly 40
    // ms, and speakerOff after the tone's 10 microseconds.
    EXPECT_EQ(host.speakerChanges[0].first, 40'000'000);
    EXPECT_EQ(host.speakerChanges[1].first, 40'010'000);
}

TEST_F(Services, GeneratorSequenceFromStartAndAfterRestart) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        platform::startMachine(host);
        // The bounds and their order belong to the expected values, and an extra call in between
        // would shift those that follow. The second round shows that a restart goes back to the
        // same beginning.
        EXPECT_EQ(randomBelow(320), 0);
        EXPECT_EQ(randomBelow(67), 46);
        EXPECT_EQ(randomBelow(4), 1);
        EXPECT_EQ(randomBelow(600), 76);
    }
}

TEST_F(Services, StartMachineResetsEverything) {
    // The steps before the restart disturb each part of the state in turn: a half-read key, a
    // queued key, a sounding tone, a generator that has moved on and a clock past 0.
    push({left});
    readKeyCode();
    push({character('a')});
    speakerTone(300);
    randomBelow(9);
    waitMilliseconds(5);
    platform::startMachine(host);
    EXPECT_EQ(platform::now(), 0);
    EXPECT_TRUE(platform::keyboardEmpty());
    EXPECT_EQ(platform::speakerHz(), 0);
    // 0 is the first number a freshly started generator gives for 320, as in the sequence test
    // above.
    EXPECT_EQ(randomBelow(320), 0);
}

TEST_F(Services, RunProgramGivesTheExitCode) {
    // A code given to exitProgram is passed on, but a stop marked true, as a host throws it, gives
    // 0 even when it carries a 5.
    const std::vector<std::tuple<const char*, std::function<void()>, int>> cases = {
        {"returns", [] {}, 0},
        {"exitProgram", [] { exitProgram(3); }, 3},
        {"host stops it", [] { readKeyCode(); }, 0},
        {"stopped by host with a code", [] { throw platform::ProgramStop{5, true}; }, 0},
    };
    for (const auto& [name, entry, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::runProgram(host, entry), code);
    }
}

TEST_F(Services, GraphicsFailurePrintsTheLibraryMessageAndGivesOne) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The library's message goes to standard output and the reason to standard error, so both
    // streams are captured before the run. The failure ends the program with code 1 instead of
    // letting an exception reach the test.
    const int code = platform::runProgram(host, [] { platform::failGraphicsNotInitialized("no driver in bgi"); });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zoltbikes: no driver in bgi\n");
    EXPECT_EQ(code, 1);
}

}  // namespace
