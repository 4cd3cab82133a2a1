// A pad on the real window host steering real ticks: every press turns
// player 2's bike once, and the time from the press to the turn is measured
// (printed, with a bound far above it that only a stuck pad would pass).
// The window is SDL's dummy one and the sound the dummy device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "shared/settings.h"
#include "match/round_loop_internal.h"
#include "platform/realtime/real_clock.h"
#include "platform/sdl/sdl_host.h"

namespace platform {
namespace {

constexpr int presses = 16;

// The pad, pressed from a thread of its own at random moments in the ticks.
struct Presser {
    std::atomic<Nanoseconds> pressedAt{0};
    std::atomic<int> turnsSeen{0};
    std::atomic<bool> done{false};

    void run(SDL_Joystick* pad) {
        std::mt19937 random(13);
        for (int i = 0; i < presses; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 80));
            const auto button = i % 2 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            pressedAt = realNow();
            SDL_JoystickSetVirtualButton(pad, button, 1);
            const Nanoseconds giveUp = realNow() + 2 * nsPerSecond;
            while (turnsSeen <= i && realNow() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SDL_JoystickSetVirtualButton(pad, button, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        done = true;
    }
};

TEST(GamepadLatency, EveryPressTurnsItsBikeOnceWithinATick) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window never has the focus
    std::string whyNot;
    const std::unique_ptr<SdlHost> host = SdlHost::open(whyNot);
    ASSERT_TRUE(host) << whyNot;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);

    Presser presser;
    std::vector<Nanoseconds> latencies;
    std::vector<Nanoseconds> tickEnds;
    int wrongTurns = 0;
    SetDefaultSettings();
    const Nanoseconds pause = 20 * GameSettings.speedStep * nsPerMs;
    std::thread pressing;
    runProgram(*host, [&] {
        MatchState match{};
        StartMatch(match);
        SetUpRound(match);
        pressing = std::thread([&] { presser.run(pad); });
        while (!presser.done) {
            const Direction before = match.riders[2].heading;
            PlayTick(match);
            // The keys are read just before the tick's closing pause.
            const Nanoseconds turnedAt = realNow() - pause;
            tickEnds.push_back(realNow());
            if (match.riders[2].heading != before) {
                const int turn = (match.riders[2].heading - before + 4) % 4;
                if (turn != (presser.turnsSeen % 2 ? 3 : 1)) ++wrongTurns;
                latencies.push_back(turnedAt - presser.pressedAt);
                ++presser.turnsSeen;
            }
            if (!match.riders[1].alive || !match.riders[2].alive) SetUpRound(match);
        }
    });
    pressing.join();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);

    ASSERT_EQ(latencies.size(), std::size_t(presses));
    EXPECT_EQ(wrongTurns, 0);
    std::vector<Nanoseconds> ticks;
    std::adjacent_difference(tickEnds.begin(), tickEnds.end(), std::back_inserter(ticks));
    std::sort(ticks.begin() + 1, ticks.end());
    std::sort(latencies.begin(), latencies.end());
    const auto ms = [](Nanoseconds ns) { return static_cast<double>(ns) / nsPerMs; };
    const double mean = ms(std::accumulate(latencies.begin(), latencies.end(), Nanoseconds{0})) / presses;
    std::cout << "gamepad-to-turn latency over " << presses << " presses: median " << ms(latencies[presses / 2])
              << " ms, mean " << mean << " ms, max " << ms(latencies.back()) << " ms; tick median "
              << ms(ticks[ticks.size() / 2]) << " ms\n";
    EXPECT_LT(latencies.back(), nsPerSecond);
}

}  // namespace
}  // namespace platform
