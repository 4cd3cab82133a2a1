// The whole program in-process under the headless host: a 3-round match from
// the title to the next title and quit, and start-up until the title screen
// is complete (the program first waits for a key). Real time per run, and
// the run's virtual time as counter virtual_s.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/menu.h"
#include "platform/headless/headless_host.h"
#include "platform/machine/machine.h"

namespace {

std::string FlowScript(const std::string& name) {
    std::ifstream in(std::string(ZOLT_FLOW_SCRIPTS) + "/" + name + ".txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunProgram(benchmark::State& state, const std::string& script) {
    platform::Nanoseconds virtualTime = 0;
    for (auto _ : state) {
        platform::HeadlessHost host(script);
        benchmark::DoNotOptimize(platform::runHeadless(host, ZoltBikesProgram));
        virtualTime = platform::now();
    }
    state.counters["virtual_s"] = static_cast<double>(virtualTime) / 1e9;
}

// Player 2 wins in three rounds; the run ends with the quit key.
void WholeMatch(benchmark::State& state) {
    const std::string script = FlowScript("player2_wins");
    if (script.empty()) return state.SkipWithError("cannot read the player2_wins script");
    RunProgram(state, script);
}

// The script ends when the program first waits for a key.
void StartUpToTitle(benchmark::State& state) { RunProgram(state, "untilkey\n"); }

}  // namespace

BENCHMARK(WholeMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpToTitle)->Unit(benchmark::kMillisecond);
