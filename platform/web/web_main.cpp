// The page program's start: the game on the page host, with the computer
// riders the page's address chose (--computer PLAYER[:LEVEL[:SEED]]) and
// those its control chooses while it runs, or against another page
// (--friend PLAYER, once the page has opened the data channel), or, in the
// page's test mode (--script FILE, with --typed for keys from the keyboard),
// on the virtual clock of a key script, or in real time against another page
// (--script FILE --typed --friend PLAYER --record FILE).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

#include "platform/files/whole_file.h"
#include "platform/graphics/graphics_recorder.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/host.h"
#include "platform/options/host_options.h"
#include "platform/scripts/computer_option.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/recording_writer.h"
#include "platform/web/browser.h"
#include "platform/web/scripted_web_host.h"
#include "platform/web/web_friend.h"
#include "platform/web/web_host.h"

namespace platform {

namespace {

constexpr int badUsage = 2;

WebHost* liveHost = nullptr;
// The page's control may change the riders: a live run alone, not
// replaying, or the test mode with typed keys, playing as a person would.
bool ridersChoosable = false;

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
        ridersChoosable = keysTyped && !player;
        const int code = player ? playScriptAgainstFriend(host, player, recordTo, entry) : runHeadless(host, entry);
        ridersChoosable = false;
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

// What a live run plays with, made before it starts.
struct LiveRun {
    std::vector<ComputerRequest> computerRiders;
    std::optional<Recording> replay;
    std::optional<RecordingWriter> recorder;
    int friendPlayer = 0;  // against another page as this player
};

// The page's player typed no command line (the address and the controls
// made it), so what is wrong is said without the usage.
void tellPlayer(const std::string& whyNot) { std::fprintf(stderr, "zoltbikes: %s\n", whyNot.c_str()); }


// A computer rider the page's address asks for. A wrong one is said, and
// played on without: a person rides, or the computer at its default level
// when only the level or the seed is wrong.
[[gnu::noinline]] void addAddressedRider(std::string_view text, std::vector<ComputerRequest>& riders) {
    std::string whyNot;
    auto request = parseComputerOption(text, whyNot);
    if (!request) {
        const std::string_view playerWord = text.substr(0, text.find(':'));
        std::string unused;
        if (std::count(text.begin(), text.end(), ':') > 2) whyNot = "it takes a player, a level and a seed at most";
        request = makeComputerRequest(playerWord, "", "", unused);
        tellPlayer("The address asks for computer=" + std::string(text) + ", but " + whyNot + ". " +
                   (request ? "The computer rides player " + std::string(playerWord) + " at its usual level."
                            : std::string("People ride both bikes.")));
    }
    if (request && !addComputerRequest(riders, *request, whyNot)) {
        tellPlayer("The address chooses player " + std::to_string(request->player) +
                   "'s computer rider twice: the first counts.");
    }
}

// The page records every run into its own file system, for its download
// link, and replays one it was given; false after saying why not. Out of
// line: Asyncify instruments every frame on the stack while the program runs,
// and this code, which never yields, is left out of it.
[[gnu::noinline]] bool prepareLive(int argc, char** argv, LiveRun& live) {
    constexpr OfferedOptions offered{.record = true, .replay = true};
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string given;
    for (const std::string& arg : args) given += (given.empty() ? "" : " ") + arg;
    HostOptions options;
    std::string whyNot;
    for (std::size_t i = 0; i < args.size() && whyNot.empty();) {
        // The page's own: the other page's player, once the data channel is
        // open; the address's riders, a wrong one played on without.
        if (args[i] == "--friend" && i + 1 < args.size() && friendPlayer(args[i + 1])) {
            live.friendPlayer = friendPlayer(args[i + 1]);
            i += 2;
        } else if (args[i] == "--computer" && i + 1 < args.size()) {
            addAddressedRider(args[i + 1], options.computerRiders);
            i += 2;
        } else if (readHostOption(args, i, offered, options, whyNot) == OptionRead::notShared) {
            whyNot = unknownOption(args[i]);
        }
    }
    if (whyNot.empty()) checkHostOptions(options, offered, whyNot);
    if (!whyNot.empty()) {
        tellPlayer(whyNot);
        return false;
    }
    live.computerRiders = options.computerRiders;
    if (!options.replayFrom.empty()) {
        live.replay = loadRecording(options.replayFrom, whyNot);
        if (!live.replay) {
            tellPlayer(whyNot);
            return false;
        }
        live.computerRiders = live.replay->computerRiders;
    }
    giveFreshSeeds(live.computerRiders);
    try {
        if (!options.recordTo.empty() && !live.replay) {
            live.recorder.emplace(options.recordTo, given, live.computerRiders);
        }
    } catch (const std::runtime_error& failed) {
        tellPlayer(failed.what());  // plays on, unrecorded
    }
    return true;
}

int runLive(int argc, char** argv, void (*entry)()) {
    LiveRun live;
    if (!prepareLive(argc, argv, live)) return badUsage;
    WebHost host({live.recorder ? &*live.recorder : nullptr, live.replay ? &*live.replay : nullptr});
    const auto play = [&] {
        chooseComputerRiders(live.computerRiders);
        entry();
    };
    if (live.friendPlayer) {
        if (const auto code = playAgainstFriend(host, live.friendPlayer, play)) return *code;
    }
    liveHost = &host;
    ridersChoosable = !live.replay;
    const int code = runProgram(host, play);
    liveHost = nullptr;
    ridersChoosable = false;
    host.programEnded();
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
    hearDrawnText(browser::textShown);
    const int code = run(argc, argv, entry);
    browser::programEnded(code);
    return code;
}

}  // namespace platform

// The page's control chose a rider for `player` (level 0: a person), for the
// next match on: the games won stay. A recording cannot say so, so it ends
// here. 0 when nothing changed: no game running, or a replay.
extern "C" EMSCRIPTEN_KEEPALIVE int zolt_choose_computer(int player, int level) {
    using namespace platform;
    if (!ridersChoosable || player < 1 || player > 2 || level < 0 || level > computerLevels) return 0;
    chooseComputerRider(player, {level, ComputerChoice{}.seed});
    if (liveHost) liveHost->recordingStopped();
    return 1;
}
