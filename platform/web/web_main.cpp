// The page program's start: the game on the page host, with the computer
// riders the page's control chose (--computer PLAYER[:LEVEL[:SEED]]) or
// against another page (--friend PLAYER, once the page has opened the data
// channel), or, in the page's test mode (--script FILE, with --typed for
// keys from the keyboard), on the virtual clock of a key script, or in real
// time against another page (--script FILE --typed --friend PLAYER --record FILE).
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/machine/host.h"
#include "platform/options/host_options.h"
#include "platform/realtime/session_recorder.h"
#include "platform/session/recording.h"
#include "platform/web/browser.h"
#include "platform/web/scripted_web_host.h"
#include "platform/web/web_friend.h"
#include "platform/web/web_host.h"

namespace platform {

namespace {

constexpr int badUsage = 2;

// A friend's player number (1 or 2) from its option's value; 0 for none.
int friendPlayer(std::string_view text) { return text == "1" ? 1 : text == "2" ? 2 : 0; }

// `friendPlayer`: 0 on the virtual clock, else against another page.
int runScripted(const char* scriptFile, bool keysTyped, int player, const char* recordTo, void (*entry)()) {
    std::string whyNot;
    const std::optional<std::string> script = readBoundedFile(scriptFile, maxScriptBytes, whyNot);
    if (!script) {
        std::fprintf(stderr, "zoltbikes: %s\n", whyNot.c_str());
        return badUsage;
    }
    try {
        ScriptedWebHost host(*script, keysTyped);
        const int code = player ? playScriptAgainstFriend(host, player, recordTo, entry) : runHeadless(host, entry);
        std::string trace;
        for (const std::string& line : host.trace()) trace += line + '\n';
        browser::runFinished(trace.c_str());
        return code;
    } catch (const ScriptError& bad) {
        std::fprintf(stderr, "zoltbikes: %s: %s\n", scriptFile, bad.what());
        return badUsage;
    }
}

void showUsage() {
    std::fputs("usage: zoltbikes [--computer PLAYER[:LEVEL[:SEED]]]... [--record FILE | --replay FILE]\n"
               "       zoltbikes --friend 1|2 [--record FILE]\n"
               "       zoltbikes --script FILE [--typed [--friend 1|2 --record FILE]]\n",
               stderr);
}

// What a live session plays with, made before it starts.
struct LiveSession {
    std::vector<ComputerRequest> computerRiders;
    std::optional<Recording> replay;
    std::optional<SessionRecorder> recorder;
    int friendPlayer = 0;  // against another page as this player
};

// The page's player typed no command line (the address and the controls
// made it), so what is wrong is said without the usage.
void tellPlayer(const std::string& whyNot) { std::fprintf(stderr, "zoltbikes: %s\n", whyNot.c_str()); }

// The page records every session into its own file system, for its download
// link, and replays one it was given; false after saying why not. Out of
// line: Asyncify instruments every frame on the stack while the program runs,
// and this code, which never yields, is left out of it.
[[gnu::noinline]] bool prepareLive(int argc, char** argv, LiveSession& session) {
    constexpr OfferedOptions offered{.record = true, .replay = true};
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string given;
    for (const std::string& arg : args) given += (given.empty() ? "" : " ") + arg;
    HostOptions options;
    std::string whyNot;
    for (std::size_t i = 0; i < args.size() && whyNot.empty();) {
        // The page's own: the other page's player, once the data channel is open.
        if (args[i] == "--friend" && i + 1 < args.size() && friendPlayer(args[i + 1])) {
            session.friendPlayer = friendPlayer(args[i + 1]);
            i += 2;
            continue;
        }
        if (readHostOption(args, i, offered, options, whyNot) == OptionRead::notShared) whyNot = unknownOption(args[i]);
    }
    if (whyNot.empty()) checkHostOptions(options, offered, whyNot);
    if (!whyNot.empty()) {
        tellPlayer(whyNot);
        return false;
    }
    session.computerRiders = options.computerRiders;
    if (!options.replayFrom.empty()) {
        session.replay = loadRecording(options.replayFrom, whyNot);
        if (!session.replay) {
            tellPlayer(whyNot);
            return false;
        }
        session.computerRiders = session.replay->computerRiders;
    }
    giveFreshSeeds(session.computerRiders);
    try {
        if (!options.recordTo.empty() && !session.replay) {
            session.recorder.emplace(options.recordTo, given, session.computerRiders);
        }
    } catch (const std::runtime_error& failed) {
        tellPlayer(failed.what());  // plays on, unrecorded
    }
    return true;
}

int runLive(int argc, char** argv, void (*entry)()) {
    LiveSession session;
    if (!prepareLive(argc, argv, session)) return badUsage;
    WebHost host({session.recorder ? &*session.recorder : nullptr, session.replay ? &*session.replay : nullptr});
    const auto play = [&] {
        chooseComputerRiders(session.computerRiders);
        entry();
    };
    if (session.friendPlayer) {
        if (const auto code = playAgainstFriend(host, session.friendPlayer, play)) return *code;
    }
    const int code = runProgram(host, play);
    host.sessionEnded();
    return code;
}

int run(int argc, char** argv, void (*entry)()) {
    if (argc == 1 || std::string_view(argv[1]) != "--script") return runLive(argc, argv, entry);
    const bool typed = argc >= 4 && std::string_view(argv[3]) == "--typed";
    const int player = argc == 8 && typed && std::string_view(argv[4]) == "--friend" &&
                               std::string_view(argv[6]) == "--record"
                           ? friendPlayer(argv[5])
                           : 0;
    if (argc != 3 && !(typed && argc == 4) && !player) {
        showUsage();
        return badUsage;
    }
    return runScripted(argv[2], typed, player, player ? argv[7] : "", entry);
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
