// The window program's start: the game on the SDL host, recording or
// replaying when asked.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/bots/bot_rider.h"
#include "platform/files/standard_descriptors.h"
#include "platform/machine/host.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/recording_writer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_options.h"

namespace platform {

namespace {

// The recorder asked for (null for none), or none having said why not.
std::optional<std::unique_ptr<RecordingWriter>> openRecorder(const WindowOptions& options, bool announced) {
    if (options.recordTo.empty()) return std::unique_ptr<RecordingWriter>();
    try {
        std::vector<int> botPlayers;
        for (const BotRequest& bot : options.botRiders) botPlayers.push_back(bot.player);
        auto recorder = std::make_unique<RecordingWriter>(options.recordTo, options.given, options.computerRiders, botPlayers);
        if (announced) std::cerr << "zoltbikes: recording to " << recorder->path().string() << '\n';
        return recorder;
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes: " << failed.what() << '\n';
        return std::nullopt;
    }
}

// A match against another machine, recorded into `bugReport` (if not null)
// only to be kept should it end other than by the program itself: the two
// machines parted, or a player closed the window. A start that never became
// a match keeps nothing. The exit code when the program is over; none when
// it goes on at the title, on this keyboard alone.
std::optional<int> playAgainstAnotherMachine(SdlHost& host, const net::NetOptions& options,
                                             const std::function<void()>& play, RecordingWriter* bugReport) {
    std::string whyNot;
    std::optional<int> code;
    bool played = false;
    std::optional<net::EndReason> end;
    const auto settleBugReport = [&] {
        if (!bugReport) return;
        if (!played || (!end && !host.closed())) {
            bugReport->discard();
        } else if (!end) {  // an end of the session's own has said where already
            std::cerr << "zoltbikes: this match is recorded for a bug report, in " << bugReport->path().string() << '\n';
        }
    };
    try {
        switch (host.startNetworkPlay(options, whyNot)) {
        case SdlHost::NetworkStart::failed:
            settleBugReport();
            std::cerr << "zoltbikes: " << whyNot << '\n';
            return 1;
        case SdlHost::NetworkStart::ended:
        case SdlHost::NetworkStart::cancelled: break;
        case SdlHost::NetworkStart::started:
            played = true;
            code = runProgram(host, play);
            host.programEnded();
            break;
        }
        end = host.leaveNetworkPlay(played && bugReport ? bugReport->path() : std::filesystem::path());
        settleBugReport();
        // Ended by the session: back to the title.
        if (end) code.reset();
    } catch (const ProgramStop&) {
        settleBugReport();
        return 0;  // the window was closed
    }
    return code;
}

}  // namespace

int runOnHost(int argc, char** argv, void (*entry)()) {
    openClosedStandardDescriptors();
    std::string error;
    std::optional<WindowOptions> options = parseWindowOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "zoltbikes: " << error << '\n' << windowUsage();
        return 2;
    }
    if (options->help) {
        std::cout << windowUsage();
        return 0;
    }
    giveFreshSeeds(options->computerRiders);
    std::optional<Recording> replay;
    if (!options->replayFrom.empty()) {
        std::string whyNot;
        replay = loadRecording(options->replayFrom, whyNot);
        if (!replay) {
            std::cerr << "zoltbikes: " << whyNot << '\n';
            return 2;
        }
        if (!replay->notice.empty()) std::cerr << "zoltbikes: " << options->replayFrom.string() << ": " << replay->notice << '\n';
    }
    // Against another machine a match is always recorded, and kept for a bug
    // report should the two machines part.
    WindowOptions run = *options;
    const bool recordForBugReport = run.network && run.recordTo.empty();
    if (recordForBugReport) run.recordTo = defaultRecordingPath();
    const std::optional<std::unique_ptr<RecordingWriter>> recorder = openRecorder(run, !recordForBugReport);
    if (!recorder) return 2;
    std::string whyNot;
    const std::unique_ptr<SdlHost> host =
        SdlHost::open(whyNot, options->scaling, {recorder->get(), replay ? &*replay : nullptr});
    if (!host) {
        std::cerr << "zoltbikes: needs a graphical display (" << whyNot
                  << "); to run without one, use a virtual display (xvfb-run zoltbikes) or the headless runner"
                     " (zoltbikes-headless --script FILE --out DIR)\n";
        return 1;
    }
    BotRiders bots;
    if (!bots.start(options->botRiders, whyNot)) {
        std::cerr << "zoltbikes: " << whyNot << '\n';
        return 2;
    }
    if (*recorder) observeBotKeys([&](Nanoseconds at, Keystroke key) { (*recorder)->entered({at, key, true}); });
    const auto play = [&] {
        chooseComputerRiders(replay ? replay->computerRiders : options->computerRiders);
        if (replay) chooseReplayedBots(replay->replayedBots);
        bots.choose();
        entry();
    };
    if (options->network) {
        RecordingWriter* bugReport = recordForBugReport ? recorder->get() : nullptr;
        if (const auto code = playAgainstAnotherMachine(*host, *options->network, play, bugReport)) return *code;
    }
    const int code = runProgram(*host, play);
    observeBotKeys({});
    host->programEnded();
    return code;
}

}  // namespace platform
