// Reading the options the hosts share.
#include "platform/options/host_options.h"

#include "platform/files/refusal.h"
#include "platform/scripts/recording_writer.h"

namespace platform {

namespace {

// "--record", "--record, --record-all and --replay": those the host offers.
std::string sessionOptions(const OfferedOptions& offered) {
    std::vector<std::string> names;
    if (offered.record) names.push_back("--record");
    if (offered.recordAll) names.push_back("--record-all");
    if (offered.replay) names.push_back("--replay");
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last of several names follows " and ", the earlier ones a comma. A single name gets
        // no separator and so has no space in it, which checkHostOptions() relies on.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

}  // namespace

// `at` must point at an existing word. A flag the host does not offer matches none of the branches
// and ends as notShared, so the host can try it itself. After a refusal `at` may or may not have
// moved.
OptionRead readHostOption(const std::vector<std::string>& args, std::size_t& at, const OfferedOptions& offered,
                          HostOptions& options, std::string& error) {
    const std::string& flag = args[at];
    if (flag == "--computer") {
        // --computer is read for every host, as OfferedOptions has no switch for it. A missing
        // value goes to the parser as an empty word.
        const auto request = parseComputerOption(at + 1 < args.size() ? args[at + 1] : "", error);
        at += 2;
        if (!request || !addComputerRequest(options.computerRiders, *request, error)) return OptionRead::refused;
        return OptionRead::read;
    }
    if (flag == "--bot" && offered.bots) {
        const auto request = parseBotOption(at + 1 < args.size() ? args[at + 1] : "", error);
        at += 2;
        if (!request) return OptionRead::refused;
        options.botRiders.push_back(*request);
        return OptionRead::read;
    }
    const bool takesFile = (flag == "--record" && offered.record) || (flag == "--replay" && offered.replay);
    if (takesFile) {
        // An empty name is refused because an empty path stands for an option not given.
        if (at + 1 == args.size() || args[at + 1].empty()) {
            error = flag + " needs a file";
            return OptionRead::refused;
        }
        (flag == "--record" ? options.recordTo : options.replayFrom) = args[at + 1];
        at += 2;
        // Counts flags, not files: a second --record overwrites the first path, and only this
        // count lets checkHostOptions() notice.
        ++options.sessions;
        return OptionRead::read;
    }
    if (flag == "--record-all" && offered.recordAll) {
        options.recordTo = defaultRecordingPath();
        if (options.recordTo.empty()) {
            error = "--record-all: no folder to record in (no XDG_STATE_HOME and no home folder)";
            return OptionRead::refused;
        }
        ++at;
        ++options.sessions;
        return OptionRead::read;
    }
    if (!offered.network) return OptionRead::notShared;
    const std::size_t start = at;
    const std::optional<net::NetOptions> network = net::readNetOption(args, at, error);
    // An empty `error` is what tells a word that is no network option from a faulty one, so
    // callers should pass it in empty.
    if (!network) return error.empty() ? OptionRead::notShared : OptionRead::refused;
    if (options.network) {
        error = "only one of --host, --join and --online";
        return OptionRead::refused;
    }
    options.network = network;
    // Joins the words that readNetOption() moved past: "--host" and "7000" become "--host 7000".
    for (std::size_t word = start; word < at; ++word) options.networkWords += (word > start ? " " : "") + args[word];
    return OptionRead::read;
}

// Stops at the first broken rule, so the order of the tests decides which message is given when
// several are broken.
bool checkHostOptions(const HostOptions& options, const OfferedOptions& offered, std::string& error) {
    if (!checkRiders(options.computerRiders, options.botRiders, error)) return false;
    // The other machine would not know of the computer's keys.
    if (options.network && !options.computerRiders.empty()) {
        return refuse(error, "--computer cannot be combined with --host, --join or --online: it cannot ride against another "
                             "machine, which would not know the computer's keys");
    }
    if (options.network && !options.botRiders.empty()) {
        return refuse(error, "--bot cannot be combined with --host, --join or --online: the other machine would not know "
                             "the bot's keys");
    }
    if (options.sessions > 1) {
        const std::string offeredNames = sessionOptions(offered);
        // A lone name has no space: a host offering only --record says "--record given twice", one
        // that also offers --replay says "one of --record and --replay, once".
        const bool one = offeredNames.find(' ') == std::string::npos;
        return refuse(error, one ? offeredNames + " given twice" : "one of " + offeredNames + ", once");
    }
    // A recording says itself who rode.
    if (!options.replayFrom.empty() && (options.network || !options.computerRiders.empty())) {
        return refuse(error, "--replay cannot be combined with --computer, --host, --join or --online");
    }
    if (!options.replayFrom.empty() && !options.botRiders.empty()) {
        return refuse(error, "--replay cannot be combined with --bot: a recording holds the bot's turns");
    }
    return true;
}

std::string unknownOption(const std::string& word) { return "unknown option " + quotedWord(word); }

}  // namespace platform
