// The command-line options the hosts share: computer riders, a session
// recorded or replayed, and a match against another machine. Each host
// offers those it has, reads the rest itself, and gets the same message for
// the same mistake as every other host.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/net_options.h"
#include "platform/scripts/bot_option.h"
#include "platform/scripts/computer_option.h"

namespace platform {

// The shared options a host takes.
struct OfferedOptions {
    bool record = false;     // --record FILE
    bool recordAll = false;  // --record-all: into the recordings' default place
    bool replay = false;     // --replay FILE
    bool network = false;    // --host [PORT], --join ADDRESS[:PORT]
    bool bots = false;       // --bot PLAYER:COMMAND
};

struct HostOptions {
    std::vector<ComputerRequest> computerRiders;
    std::vector<BotRequest> botRiders;
    std::optional<net::NetOptions> network;
    std::string networkWords;          // the network option as given
    std::filesystem::path recordTo;    // --record FILE, or the default place with --record-all
    std::filesystem::path replayFrom;  // --replay FILE
    int sessions = 0;                  // --record, --record-all and --replay given
};

enum class OptionRead { notShared, read, refused };

// Reads the shared option at args[at], if it is one the host offers, and
// moves `at` past its words; refused with the reason in `error`.
OptionRead readHostOption(const std::vector<std::string>& args, std::size_t& at, const OfferedOptions& offered,
                          HostOptions& options, std::string& error);

// The rules between the options, once all are read; false with the reason.
bool checkHostOptions(const HostOptions& options, const OfferedOptions& offered, std::string& error);

// The message for an option no host reads.
std::string unknownOption(const std::string& word);

}  // namespace platform
