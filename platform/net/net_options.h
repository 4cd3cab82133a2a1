// The command-line options that start play between two machines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/peer_link.h"

namespace platform::net {

constexpr std::uint16_t defaultPort = 47017;
// A lobby on this machine, as ./play.sh --web starts it.
constexpr const char* defaultLobby = "http://127.0.0.1:8000";

struct NetOptions {
    Role role = Role::host;
    std::string address;  // joining: whom to call
    std::uint16_t port = defaultPort;
    // Through a lobby's room (--online): player 1 makes the room, player 2
    // joins it by its code.
    bool online = false;
    std::string room;
    std::string lobbyHost;
    std::uint16_t lobbyPort = 0;
    bool lobbySecure = false;  // https:// or wss://
    std::string lobbyGiven;    // as --lobby gave it (empty: none)
    // How long the other side may be silent before the match ends: a
    // moment for desktops, which only the network holds up; longer for a
    // page, whose friend may lock a phone or lose the network a while.
    Nanoseconds awayLimit = PeerLink::silenceLimit;
};

// Reads "--host [PORT]", "--join ADDRESS[:PORT]" or "--online [CODE]
// [--lobby URL]" at args[at] and moves `at` past it. Nothing when args[at]
// is none of them; then `error` is set if it is one of them, malformed.
std::optional<NetOptions> readNetOption(const std::vector<std::string>& args, std::size_t& at, std::string& error);

// "host" or "host:port" into its parts; false when the port is not 1..65535.
bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port);

// The options' lobby as its WebSocket ("ws://HOST:PORT/lobby", wss://
// when it was given as https:// or wss://) and as its page
// ("http://HOST:PORT/").
std::string lobbyWebSocketUrl(const NetOptions& options);
std::string lobbyPageUrl(const NetOptions& options);

// A room's code as typed (any case, with or without its dash), in the
// lobby's form; nothing when it is not one.
std::optional<std::string> normalRoomCode(const std::string& typed);

// "ABCD-EFGH", as a player reads a code out.
std::string dashedRoomCode(const std::string& code);

// A lobby's URL ("http://HOST:PORT/", "https://...", "ws://...", "wss://...",
// "HOST[:PORT]") into its host and port; false when it is none.
bool splitLobbyUrl(const std::string& url, std::string& host, std::uint16_t& port);

}  // namespace platform::net
