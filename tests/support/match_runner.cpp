// Helpers for tests of the match.
#include "tests/support/match_runner.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "match/round_loop_internal.h"

namespace testing_support {

void PushKeys(const Keys& keys) {
    for (const platform::Keystroke& key : keys) {
        platform::pushKeystroke(key);
    }
}

// The round runs inside the callback given to runProgram, which fills run by reference, so what
// was gathered is still returned after an early end. The recorder is created only after
// StartMatch, which keeps that function's drawing out of setUpCalls. With maxTicks 0 only the
// set-up and countdown run.
RoundRun PlayTestRound(const BeforeTick& beforeTick, int maxTicks) {
    RoundRun run{};
    platform::NullHost host;
    const int exitCode = platform::runProgram(host, [&] {
        StartMatch(run.match);
        platform::GraphicsRecorder recorder;
        SetUpRound(run.match);
        Countdown();
        run.setUpCalls = recorder.calls();
        while (run.match.riders[1].alive && run.match.riders[2].alive && run.ticks < maxTicks) {
            ++run.ticks;
            if (beforeTick) {
                beforeTick(run.ticks, run.match);
            }
            // Clearing after the hook, not before it, keeps anything the hook draws out of the
            // tick's list, so tickCalls[n - 1] holds the calls of PlayTick in tick n.
            recorder.clear();
            PlayTick(run.match);
            run.tickCalls.push_back(recorder.calls());
        }
    });
    EXPECT_EQ(exitCode, 0) << "the round stopped the program";
    return run;
}

std::vector<platform::GraphicsCall> CallsNamed(const std::vector<platform::GraphicsCall>& calls,
                                               const std::vector<std::string>& names) {
    std::vector<platform::GraphicsCall> named;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(named), [&](const auto& call) {
        return std::find(names.begin(), names.end(), call.name) != names.end();
    });
    return named;
}

}  // namespace testing_support
