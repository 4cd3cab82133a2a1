// The headless runner's command line: zoltbikes-headless --script FILE --out DIR,
// computer riders with --computer, another machine with --host or --join
// (and --record FILE for that session).
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/refusal.h"
#include "platform/files/standard_descriptors.h"
#include "platform/files/whole_file.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/net_script_session.h"
#include "platform/headless/runner_directory.h"
#include "platform/headless/stop_signals.h"
#include "platform/net/net_play.h"
#include "platform/options/host_options.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/recording_writer.h"

namespace platform {

namespace {

// Turns the command line into one scripted run and an exit code. runOnHost parses the arguments,
// and runScriptFile then loads the script, makes the output directory and builds the HeadlessHost.
// From there the run goes to runAgainstPeer when a network option was given, otherwise straight to
// runHeadless. Bad arguments, an unreadable script and a ScriptError print a message to standard
// error and end with code 2.
constexpr int badUsage = 2;

// The runner records only a match against another machine: a script alone
// is its own recording.
constexpr OfferedOptions offered{.record = true, .network = true, .bots = true};

// Derives from HostOptions so that the shared option reader fills it directly. An empty path means
// the flag has not been given.
struct Arguments : HostOptions {
    std::filesystem::path script;
    std::filesystem::path outDir;
};

// The arguments, or nothing with the reason in `whyNot`.
std::optional<Arguments> parseArguments(const std::vector<std::string>& args, std::string& whyNot) {
    Arguments arguments;
    // The loop header has no increment: readHostOption moves i past what it reads, and the flags
    // handled here move it by 2. For --script a --out b, i goes 0, 2, 4.
    for (std::size_t i = 0; i < args.size();) {
        const OptionRead shared = readHostOption(args, i, offered, arguments, whyNot);
        if (shared == OptionRead::refused) return std::nullopt;
        if (shared == OptionRead::read) continue;
        const std::string& flag = args[i];
        if (flag != "--script" && flag != "--out") {
            whyNot = unknownOption(flag);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            whyNot = flag + " needs a value";
            return std::nullopt;
        }
        // A reference, so the duplicate check and the assignment below serve both flags. An empty
        // value leaves the path empty and is refused after the loop.
        std::filesystem::path& path = flag == "--script" ? arguments.script : arguments.outDir;
        if (!path.empty()) {
            whyNot = flag + " given twice";
            return std::nullopt;
        }
        path = args[i + 1];
        i += 2;
    }
    if (!checkHostOptions(arguments, offered, whyNot)) return std::nullopt;
    // Checked after the loop because --record may stand before the network option it depends on.
    if (!arguments.network && !arguments.recordTo.empty()) {
        whyNot = "--record is for a match against another machine; a script alone is its own recording";
        return std::nullopt;
    }
    if (arguments.script.empty() || arguments.outDir.empty()) {
        whyNot = "both --script and --out are needed";
        return std::nullopt;
    }
    return arguments;
}

// The script is this side's player's, in a match against another machine.
int runAgainstPeer(HeadlessHost& host, const Arguments& arguments, void (*entry)()) {
    // Declared before the session that feeds it, so the session is destroyed first.
    KeyTimeline keys;
    attachKeyTimeline(&keys);
    std::string whyNot;
    const std::unique_ptr<net::NetPlay> network = net::NetPlay::open(*arguments.network, keys, whyNot);
    if (!network) {
        std::cerr << "zoltbikes-headless: " << whyNot << '\n';
        attachKeyTimeline(nullptr);
        return badUsage;
    }
    const int code =
        playScriptAgainstPeer(host, *network, keys, {arguments.recordTo, arguments.networkWords}, entry);
    attachKeyTimeline(nullptr);
    return code;
}

int runScriptFile(const Arguments& arguments, void (*entry)()) {
    std::string whyNot;
    // Read before the directory is made, so an unreadable script leaves no new directory behind.
    std::optional<std::string> script = readBoundedFile(arguments.script, maxScriptBytes, whyNot);
    if (!script) {
        std::cerr << "zoltbikes-headless: " << whyNot << '\n';
        return badUsage;
    }
    std::error_code error;
    // A directory that already exists is no error. It has to be there before the host is built,
    // which writes trace.txt into it.
    std::filesystem::create_directories(arguments.outDir, error);
    if (error) {
        std::cerr << "zoltbikes-headless: cannot create " << arguments.outDir.string() << ": " << error.message()
                  << '\n';
        return badUsage;
    }
    // Covers the run as well as the constructor: a script that passes its check can still throw
    // ScriptError when an untilkey gives up.
    try {
        HeadlessHost host(std::move(*script), arguments.outDir);
        host.lookForFilesIn(runnerDirectory());
        if (host.cutLine() != 0) {
            std::cerr << "zoltbikes-headless: " << arguments.script.string() << ": " << script::cutShortText(host.cutLine())
                      << '\n';
        }
        for (const ComputerRequest& request : arguments.computerRiders) host.addComputerRequest(request);
        for (const BotRequest& request : arguments.botRiders) host.addBotRequest(request);
        if (arguments.network) return runAgainstPeer(host, arguments, entry);
        return runHeadless(host, entry);
    } catch (const ScriptError& bad) {
        // Puts the script's path in front of the message; the handler below prints the error
        // alone, as for a trace.txt that cannot be written.
        std::cerr << "zoltbikes-headless: " << arguments.script.string() << ": " << bad.what() << '\n';
        return badUsage;
    } catch (const std::runtime_error& failed) {
        std::cerr << "zoltbikes-headless: " << failed.what() << '\n';
        return badUsage;
    }
}

}  // namespace

int runOnHost(int argc, char** argv, void (*entry)()) {
    // Comes before any file is opened: the system hands out the lowest free descriptor, so with
    // standard error closed, trace.txt could become descriptor 2 and receive the messages.
    openClosedStandardDescriptors();
    setProgramName("zoltbikes-headless");
    catchStopSignals();
    constexpr const char* usage =
        "usage: zoltbikes-headless --script FILE --out DIR [--computer PLAYER[:LEVEL[:SEED]]]... [--bot PLAYER:COMMAND]...\n"
        "                          [--host [PORT] | --join ADDRESS[:PORT] | --online [CODE] [--lobby URL]\n"
        "                           [--record FILE]] (not with --computer, --bot)\n";
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the sole argument, and goes to standard output with code 0; after a bad
    // argument the usage goes to standard error.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage;
        return 0;
    }
    std::string whyNot;
    const std::optional<Arguments> arguments = parseArguments(args, whyNot);
    if (!arguments) {
        std::cerr << "zoltbikes-headless: " << whyNot << '\n' << usage;
        return badUsage;
    }
    const int code = runScriptFile(*arguments, entry);
    // Must follow runScriptFile, whose host is destroyed by then. If a signal was caught, the
    // process ends here and code is not returned.
    endByCaughtSignal();
    return code;
}

}  // namespace platform
