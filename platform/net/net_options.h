// The command-line options that start play between two machines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/peer_link.h"

namespace platform::net {

constexpr std::uint16_t defaultPort = 47017;

struct NetOptions {
    Role role = Role::host;
    std::string address;  // joining: whom to call
    std::uint16_t port = defaultPort;
};

// Reads "--host [PORT]" or "--join ADDRESS[:PORT]" at args[at] and moves
// `at` past it. Nothing when args[at] is neither; then `error` is set if it
// is one of them, malformed.
std::optional<NetOptions> readNetOption(const std::vector<std::string>& args, std::size_t& at, std::string& error);

// "host" or "host:port" into its parts; false when the port is not 1..65535.
bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port);

}  // namespace platform::net
