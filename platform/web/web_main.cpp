// The page program's start: the game on the page host, with the computer
// riders the page's control chose (--computer PLAYER[:LEVEL[:SEED]]), or, in
// the page's test mode (--script FILE, with --typed for keys from the
// keyboard), on the virtual clock of a key script.
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/computer_option.h"
#include "platform/host.h"
#include "platform/realtime/session_recorder.h"
#include "platform/recording.h"
#include "platform/web/browser.h"
#include "platform/web/scripted_web_host.h"
#include "platform/web/web_host.h"

namespace platform {

namespace {

constexpr int badUsage = 2;

int runScripted(const char* scriptFile, bool keysTyped, void (*entry)()) {
    std::ifstream in(scriptFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        ScriptedWebHost host(text.str(), keysTyped);
        const int code = runHeadless(host, entry);
        std::string trace;
        for (const std::string& line : host.trace()) trace += line + '\n';
        browser::runFinished(trace.c_str());
        return code;
    } catch (const ScriptError& bad) {
        std::cerr << "zoltbikes: " << scriptFile << ": " << bad.what() << '\n';
        return badUsage;
    }
}

int usage(const std::string& whyNot) {
    if (!whyNot.empty()) std::cerr << "zoltbikes: " << whyNot << '\n';
    std::cerr << "usage: zoltbikes [--computer PLAYER[:LEVEL[:SEED]]]... [--record FILE | --replay FILE]\n"
                 "       zoltbikes --script FILE [--typed]\n";
    return badUsage;
}

// The page records every session into its own file system, for its download
// link, and replays one it was given.
int runLive(int argc, char** argv, void (*entry)()) {
    std::vector<ComputerRequest> computerRiders;
    std::string recordTo;
    std::string replayFrom;
    std::string given;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (i + 1 == argc) return usage("");
        given += (i > 1 ? " " : "") + std::string(flag) + " " + argv[i + 1];
        if (flag == "--record" || flag == "--replay") {
            (flag == "--record" ? recordTo : replayFrom) = argv[i + 1];
            continue;
        }
        std::string whyNot;
        const auto request = flag == "--computer" ? parseComputerOption(argv[i + 1], whyNot) : std::nullopt;
        if (!request) return usage(whyNot);
        computerRiders.push_back(*request);
    }
    std::optional<Recording> replay;
    if (!replayFrom.empty()) {
        std::string whyNot;
        replay = loadRecording(replayFrom, whyNot);
        if (!replay) return usage(whyNot);
        computerRiders = replay->computerRiders;
    }
    std::optional<SessionRecorder> recorder;
    try {
        if (!recordTo.empty() && !replay) recorder.emplace(recordTo, given, computerRiders);
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes: " << failed.what() << '\n';  // plays on, unrecorded
    }
    WebHost host({recorder ? &*recorder : nullptr, replay ? &*replay : nullptr});
    const int code = runProgram(host, [&] {
        chooseComputerRiders(computerRiders);
        entry();
    });
    host.sessionEnded();
    return code;
}

int run(int argc, char** argv, void (*entry)()) {
    if (argc == 1 || std::string_view(argv[1]) != "--script") return runLive(argc, argv, entry);
    const bool typed = argc == 4 && std::string_view(argv[3]) == "--typed";
    if (argc != 3 && !typed) return usage("");
    return runScripted(argv[2], typed, entry);
}

}  // namespace

// The page learns of the end from here: a program that has yielded to the
// page does not reach emscripten's own exit handling.
int runOnHost(int argc, char** argv, void (*entry)()) {
    const int code = run(argc, argv, entry);
    browser::programEnded(code);
    return code;
}

}  // namespace platform
