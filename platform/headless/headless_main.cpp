// The headless runner's command line: zoltbikes-headless --script FILE --out DIR,
// computer riders with --computer, another machine with --host or --join
// (and --record FILE for that session).
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/net_script_session.h"
#include "platform/net/net_play.h"
#include "platform/realtime/session_recorder.h"
#include "platform/recording.h"

namespace platform {

namespace {

constexpr int badUsage = 2;
constexpr int sessionEnded = 3;
constexpr Nanoseconds startPoll = 100'000'000;

struct Arguments {
    std::filesystem::path script;
    std::filesystem::path outDir;
    std::vector<ComputerRequest> computerRiders;
    std::optional<net::NetOptions> network;
    std::filesystem::path recordTo;  // against another machine only
    std::string networkWords;       // the network option as given, for the recording
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Arguments arguments;
    for (std::size_t i = 0; i < args.size();) {
        std::string whyNot;
        const std::size_t at = i;
        if (auto network = net::readNetOption(args, i, whyNot); network && !arguments.network) {
            arguments.network = network;
            for (std::size_t word = at; word < i; ++word) arguments.networkWords += (word > at ? " " : "") + args[word];
            continue;
        } else if (!whyNot.empty() || network || i + 1 >= args.size()) {
            return std::nullopt;
        }
        const std::string& flag = args[i];
        const std::string& value = args[i + 1];
        i += 2;
        if (flag == "--script" && arguments.script.empty()) {
            arguments.script = value;
        } else if (flag == "--out" && arguments.outDir.empty()) {
            arguments.outDir = value;
        } else if (flag == "--record" && arguments.recordTo.empty()) {
            arguments.recordTo = value;
        } else if (flag == "--computer") {
            const auto request = parseComputerOption(value, whyNot);
            if (!request || !addComputerRequest(arguments.computerRiders, *request, whyNot)) {
                std::cerr << "zoltbikes-headless: " << whyNot << '\n';
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // The other machine would not know of the computer's keys.
    if (arguments.network && !arguments.computerRiders.empty()) return std::nullopt;
    // A script alone is its own recording.
    if (!arguments.network && !arguments.recordTo.empty()) return std::nullopt;
    if (arguments.script.empty() || arguments.outDir.empty()) return std::nullopt;
    return arguments;
}

// The script is this side's player's, in a match against another machine.
int runAgainstPeer(HeadlessHost& host, const Arguments& arguments, void (*entry)()) {
    KeyTimeline keys;
    attachKeyTimeline(&keys);
    std::string whyNot;
    const std::unique_ptr<net::NetPlay> network = net::NetPlay::open(*arguments.network, keys, whyNot);
    if (!network) {
        std::cerr << "zoltbikes-headless: " << whyNot << '\n';
        return badUsage;
    }
    // The session's keys as both sides fed them: the match, for the runner alone.
    std::optional<SessionRecorder> recorder;
    if (!arguments.recordTo.empty()) {
        recorder.emplace(arguments.recordTo, arguments.networkWords, std::vector<ComputerRequest>{});
        keys.observe([&recorder](const TimedKeystroke& entered) { recorder->entered(entered); });
    }
    std::cerr << "zoltbikes-headless: " << network->waitingText() << std::endl;
    while (!network->waitForStart(startPoll) && !network->end()) {
    }
    int code = sessionEnded;
    if (!network->end()) {
        NetScriptSession session(*network, keys, recorder ? &*recorder : nullptr);
        host.runInside(&session);
        code = runHeadless(host, entry);
        host.runInside(nullptr);
        // The trace's last line says whether the program ended by itself.
        if (recorder) recorder->ended(now(), !host.trace().back().ends_with(" end"));
    }
    std::cerr << "zoltbikes-headless: " << network->summary() << '\n';
    if (network->end()) {
        std::cerr << "zoltbikes-headless: " << network->endText() << '\n';
        code = sessionEnded;
    }
    attachKeyTimeline(nullptr);
    return code;
}

int runScriptFile(const Arguments& arguments, void (*entry)()) {
    const std::optional<std::string> script = readWholeFile(arguments.script);
    if (!script) {
        std::cerr << "zoltbikes-headless: cannot read " << arguments.script.string() << '\n';
        return badUsage;
    }
    std::error_code error;
    std::filesystem::create_directories(arguments.outDir, error);
    if (error) {
        std::cerr << "zoltbikes-headless: cannot create " << arguments.outDir.string() << ": " << error.message()
                  << '\n';
        return badUsage;
    }
    try {
        HeadlessHost host(*script, arguments.outDir);
        for (const ComputerRequest& request : arguments.computerRiders) host.addComputerRequest(request);
        if (arguments.network) return runAgainstPeer(host, arguments, entry);
        return runHeadless(host, entry);
    } catch (const ScriptError& bad) {
        std::cerr << "zoltbikes-headless: " << arguments.script.string() << ": " << bad.what() << '\n';
        return badUsage;
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes-headless: " << failed.what() << '\n';
        return badUsage;
    }
}

}  // namespace

int runOnHost(int argc, char** argv, void (*entry)()) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: zoltbikes-headless --script FILE --out DIR [--computer PLAYER[:LEVEL[:SEED]]]...\n"
                     "                          [--host [PORT] | --join ADDRESS[:PORT] [--record FILE]] (not with --computer)\n";
        return badUsage;
    }
    return runScriptFile(*arguments, entry);
}

}  // namespace platform
