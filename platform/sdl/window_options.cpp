// Parsing the window program's options.
#include "platform/sdl/window_options.h"

#include "platform/files/refusal.h"
#include "platform/machine/computer_riders.h"

namespace platform {

// Turns the window program's arguments into a WindowOptions, and supplies the help text that
// runOnHost prints for --help or after a refusal. Parsing offers each argument first to the shared
// readHostOption, then handles --help and --scale itself, and ends with a check of the options as
// a whole. The first refusal stops it, with the reason left in `error`.
std::string windowUsage() {
    // The computer levels are put in from their constants, so the text follows them; the default
    // port and lobby are literal text here.
    return "usage: zoltbikes [--scale smooth|integer] [--computer PLAYER[:LEVEL[:SEED]]]... [--bot PLAYER:COMMAND]...\n"
           "                 [--host [PORT] | --join ADDRESS[:PORT] | --online [CODE] [--lobby URL]]\n"
           "                 [--record FILE | --record-all | --replay FILE]\n"
           "  --scale smooth   fill the window at 4:3, pixel edges softened (the default)\n"
           "  --scale integer  every pixel a block of whole screen pixels, as near 4:3 as\n"
           "                   that allows, on black\n"
           "  --computer P[:L[:S]]  the computer rides player P (1 or 2) at level L (1 to " +
           std::to_string(computerLevels) + ",\n                   " + std::to_string(defaultComputerLevel) +
           " when left out), its own random numbers from seed S;\n"
           "                   give it twice for two computer riders\n"
           "  --bot P:COMMAND  the program COMMAND steers player P (docs/bot-protocol.md)\n"
           "  --host [PORT]    host a match against another machine, as player 1, on UDP\n"
           "                   PORT (default 47017; 0: any free port)\n"
           "  --join ADDRESS[:PORT]\n"
           "                   join the match hosted at ADDRESS, as player 2 (an IPv6\n"
           "                   address with a port in brackets: [::1]:47017)\n"
           "  --online [CODE]  play through a lobby's room: without CODE make a room, as\n"
           "                   player 1; with it join that room, as player 2\n"
           "  --lobby URL      the lobby for --online (default http://127.0.0.1:8000,\n"
           "                   the one ./play.sh --web starts)\n"
           "  --record FILE    record the session into FILE, as a runner script\n"
           "  --record-all     record it into $XDG_STATE_HOME/zoltbikes/recordings/\n"
           "  --replay FILE    watch a recording (hold Esc for a second to leave)\n";
}

// `args` starts after the program's name. An empty result means refused.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, std::string& error) {
    constexpr OfferedOptions offered{.record = true, .recordAll = true, .replay = true, .network = true, .bots = true};
    WindowOptions options;
    // The arguments joined by single spaces, as "--scale integer", which runOnHost hands to the
    // recorder.
    for (const std::string& arg : args) options.given += (options.given.empty() ? "" : " ") + arg;
    // No step in the loop's head: an option takes one word or more, so each branch moves `i`
    // itself.
    for (std::size_t i = 0; i < args.size();) {
        const OptionRead shared = readHostOption(args, i, offered, options, error);
        if (shared == OptionRead::refused) return std::nullopt;
        // `i` is not moved here, so readHostOption must already have passed the words it took.
        if (shared == OptionRead::read) continue;
        if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
            // Parsing goes on after --help, so a bad option later is still refused.
            ++i;
        } else if (args[i] == "--scale") {
            const std::string mode = i + 1 < args.size() ? args[i + 1] : "";
            // With --scale as the last word this passes the end, but the empty mode returns before
            // `i` is used again.
            i += 2;
            if (mode == "smooth") {
                options.scaling = Scaling::smooth;
            } else if (mode == "integer") {
                options.scaling = Scaling::integer;
            } else {
                error = mode.empty() ? "--scale needs smooth or integer" : "unknown scaling " + quotedWord(mode);
                return std::nullopt;
            }
        } else {
            error = unknownOption(args[i]);
            return std::nullopt;
        }
    }
    // Only now are all the options known, whatever order they came in.
    if (!checkHostOptions(options, offered, error)) return std::nullopt;
    return options;
}

}  // namespace platform
