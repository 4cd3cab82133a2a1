// Scripted runs under the headless host: timing of the trace, keys reaching
// the program, shots in memory and as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/machine/services.h"
#include "tests/support/frames.h"

namespace {

using Lines = std::vector<std::string>;

// Each case runs its entry under a fresh host and compares the whole trace and the exit code. The
// times follow from the charges of the calls: in the first case the tone costs 0.010 ms and the
// pause 200 ms, so the shot due at 100 is taken at 200.010, the first advance past it. speakerOff
// brings the clock to 200.020 and readKeyCode to 200.025, where it blocks and lets untilkey go on.
// The q then leads to a 10 ms pause and the exit at 210.025, before the script's last wait is
// over.
TEST(HeadlessHost, TraceFollowsTheVirtualClock) {
    struct Case {
        const char* name;
        const char* script;
        std::function<void()> entry;
        // Times are in milliseconds with three decimals, so 250.000417 shows as 250.000.
        Lines trace;
        int code;
    };
    const std::vector<Case> cases = {
        {"program exits after a key",
         "wait 100\nshot mid\nuntilkey\nshot blocked\nkey q\nwait 50\n",
         [] {
             speakerTone(256);
             waitMilliseconds(200);
             speakerOff();
             if (readKeyCode() == 'q') waitMilliseconds(10);
             exitProgram(7);
         },
         {"0.000 tone 256", "200.010 shot mid", "200.010 off", "200.025 shot blocked", "210.025 exit 7"},
         7},
        {"script ends during a pause",
         "wait 100\n",
         [] {
             // The script is over at 100 ms, but the host notices at an advance of the clock: 30,
             // 60, 90, then 120.
             for (;;) waitMilliseconds(30);
         },
         {"120.000 end"},
         0},
        {"time passes while the program waits for a key",
         "wait 500\nkey a\nwait 10\n",
         [] {
             // A blocked read has the clock moved to the exact time of the key, so the 0.005 ms
             // charged for the call does not show in the 500.000.
             readKeyCode();
             speakerTone(100);
             readKeyCode();
         },
         {"500.000 tone 100", "510.000 end"},
         0},
        {"waits add up however late the program notices",
         "wait 100\nkey a\nwait 100\nshot second\n",
         [] {
             // The second wait counts from 100, when the first was due, and not from 180, when the
             // program noticed it. It is thus due at 200 and seen at 360; counted from 180 it
             // would be due at 280.
             for (;;) waitMilliseconds(180);
         },
         {"360.000 shot second", "360.000 end"},
         0},
        {"entry returns", "wait 1000\n", [] { waitMilliseconds(3); }, {"3.000 exit 0"}, 0},
        {"at jumps a waiting program to its exact time, and waits count on from it",
         "at 250.000417 a\nat 250.000417\nwait 10\n",
         [] {
             // The tone's 0.010 ms puts the pauses at 250.010417 plus whole milliseconds. The
             // script ends at 260.000417, so the tenth pause, reaching 260.010417, is the first to
             // pass it.
             readKeyCode();
             speakerTone(100);
             for (;;) waitMilliseconds(1);
         },
         {"250.000 tone 100", "260.010 end"},
         0},
        {"an at already passed lets its keys in at once",
         "wait 20\nat 5 q\nat 40\n",
         [] {
             // At 30 ms the wait of 20 is over and the time 5 is long past, so q is in the buffer
             // before keyWaiting asks. The program returns at 30.015, ahead of the at 40.
             waitMilliseconds(30);
             if (keyWaiting()) speakerTone(300);
         },
         {"30.005 tone 300", "30.015 exit 0"},
         0},
        {"empty script", "", [] { speakerTone(300); }, {"0.000 tone 300", "0.010 end"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessHost host(c.script);
        EXPECT_EQ(platform::runHeadless(host, c.entry), c.code);
        EXPECT_EQ(host.trace(), c.trace);
    }
}

TEST(HeadlessHost, ScriptKeysReachTheProgramInOrder) {
    // The last wait leaves the program 1 ms to read what was typed; six codes at 0.005 ms a read
    // need 0.030 ms. Left and F10 give two codes, a 0 and then the scan code.
    platform::HeadlessHost host("key a Left Enter\nkey F10\nwait 1\n");
    std::vector<int> codes;
    platform::runHeadless(host, [&] {
        for (;;) codes.push_back(readKeyCode());
    });
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 75, 13, 0, 68}));
}

// Inside a live session (play against another machine) every key of the
// script is the session's to stamp and share, an at line's as a key line's.
TEST(HeadlessHost, ALiveSessionGetsEveryKeyOfTheScript) {
    // This session records what it is given and never passes a key on to the keyboard buffer, so a
    // key found there must have come from the host directly.
    struct Session final : platform::LiveSession {
        std::vector<std::pair<platform::Nanoseconds, int>> typedAt;
        void typed(platform::Keystroke key) override { typedAt.push_back({platform::now(), key.code}); }
        void advanced(platform::Nanoseconds) override {}
        void idleUntil(platform::Nanoseconds until) override { platform::advanceClockTo(until); }
        bool keysOnTheWay() const override { return false; }
    } session;
    platform::HeadlessHost host("key a\nat 100 Enter\nwait 10\n");
    host.runInside(&session);
    bool keyInBuffer = false;
    platform::runHeadless(host, [&] {
        for (;;) {
            // Once true, the flag stays true, so a key seen in a single round is enough to fail
            // the test.
            keyInBuffer = keyInBuffer || keyWaiting();
            waitMilliseconds(1);
        }
    });
    EXPECT_FALSE(keyInBuffer);
    ASSERT_EQ(session.typedAt.size(), 2u);
    EXPECT_EQ(session.typedAt[0].second, 'a');
    EXPECT_EQ(session.typedAt[1].second, 13);
    // A round costs 1.005 ms, so the clock goes from 99.495 over 99.500 to 100.500, the first
    // advance at or past 100.
    EXPECT_GE(session.typedAt[1].first, 100'000'000);  // the program's clock when the at line came due
    EXPECT_LT(session.typedAt[1].first, 101'000'000);
}

TEST(HeadlessHost, PollingPromptBlocksUntilTheScriptGivesAKey) {
    platform::HeadlessHost host("untilkey\nshot prompt\nwait 300\nkey x\nwait 100\n");
    int polls = 0;
    platform::Nanoseconds seenAt = 0;
    platform::runHeadless(host, [&] {
        // The first poll ends at 40.005 and answers false. The second, at 40.010, would be a
        // second false in a row and so blocks: the shot is taken there, the 300 ms pass inside the
        // call, and it returns true at 340.010. Two polls are therefore all the loop makes.
        waitMilliseconds(40);
        do {
            ++polls;
        } while (!keyWaiting());
        seenAt = platform::now();
        readKeyCode();
        waitMilliseconds(5);
    });
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(seenAt, 340'010'000);
    EXPECT_EQ(host.trace(), (Lines{"40.010 shot prompt", "345.015 exit 0"}));
}

TEST(HeadlessHost, UntilKeyGivesUpAfterTenMinutes) {
    platform::HeadlessHost host("wait 5\nuntilkey\n");
    try {
        // The error has to come out through runHeadless, and the clock must keep its last value
        // for the check below. Ten minutes from an untilkey reached no earlier than 5 ms are not
        // up at 600 s, so the pause ending at 601 s is the one that fails.
        platform::runHeadless(host, [] {
            for (;;) waitMilliseconds(1000);
        });
        ADD_FAILURE() << "no error";
    } catch (const platform::ScriptError& error) {
        EXPECT_EQ(error.line, 2);
    }
    EXPECT_EQ(platform::now(), 601'000'000'000);
}

TEST(HeadlessHost, ShotsShowTheVisiblePageAtItsOwnSize) {
    platform::HeadlessHost host("shot text\nwait 200\nshot high\nwait 300\nshot low\n");
    platform::runHeadless(host, [] {
        // The text shot falls due before any mode is set and shows a black 640 by 480 screen. The
        // pause of 150 ms further down carries the clock to at least 200 while the high mode is
        // still open, so the second shot must be taken before closegraph.
        waitMilliseconds(50);
        initgraph(vgaDriver, vgaHighMode, "bgi");
        putpixel(3, 4, 14);
        waitMilliseconds(150);
        closegraph();
        initgraph(vgaDriver, vgaLowMode, "bgi");
        putpixel(639, 199, 9);
        for (;;) waitMilliseconds(100);
    });
    const auto& shots = host.shots();
    ASSERT_EQ(shots.size(), 3u);
    const platform::Frame& text = shots.at("text");
    EXPECT_EQ(text.width, 640);
    EXPECT_EQ(text.height, 480);
    EXPECT_EQ(std::count(text.pixels.begin(), text.pixels.end(), 0), 640 * 480);
    const platform::Frame& high = shots.at("high");
    ASSERT_EQ(high.height, 480);
    EXPECT_EQ(high.at(3, 4), 14);
    const platform::Frame& low = shots.at("low");
    ASSERT_EQ(low.width, 640);
    ASSERT_EQ(low.height, 200);
    EXPECT_EQ(low.at(639, 199), 9);
    // The pixel drawn in the high mode must not show through after the switch.
    EXPECT_EQ(low.at(3, 4), 0);
}

TEST(HeadlessHost, WritesPngsInVgaColoursAndTheTrace) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "headless_host_png";
    // Files left by an earlier run could satisfy the checks below even if this run wrote nothing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto program = [] {
        initgraph(vgaDriver, vgaLowMode, "bgi");
        for (int colour = 0; colour < 16; ++colour) putpixel(colour, 0, colour);
        for (;;) waitMilliseconds(100);
    };
    const char* script = "wait 100\nshot colours\n";
    platform::HeadlessHost host(script, dir);
    platform::runHeadless(host, program);
    EXPECT_TRUE(host.shots().empty()) << "a shot written is not kept";
    const testing_support::RgbImage png = testing_support::ReadRgbPng(dir / "colours.png");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 200);
    const std::vector<std::uint32_t> expected = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int colour = 0; colour < 16; ++colour) {
        // The pixels lie in row 0 with three bytes each, so colour 6 starts at byte 18, and its
        // bytes AA, 55, 00 pack to 0xAA5500.
        const std::uint8_t* p = &png.rgb[colour * 3];
        EXPECT_EQ(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2], expected[colour]) << colour;
    }
    // The writing host is still alive here, so the trace file has to be complete when the run
    // ends, not when the host is destroyed.
    std::ifstream trace(dir / "trace.txt");
    Lines lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    platform::HeadlessHost inMemory(script);
    platform::runHeadless(inMemory, program);
    EXPECT_EQ(lines, inMemory.trace());
    EXPECT_EQ(lines.back(), host.lastTraceLine());
    // The time is cut off because it depends on what the mode switch and the drawing cost.
    EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " end");
}

}  // namespace
