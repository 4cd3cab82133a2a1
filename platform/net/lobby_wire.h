// What a desktop and the lobby say to each other over UDP, and what two
// desktops send each other to open their home routers' way (a punch).
// Every datagram starts with the magic "ZL", the version and the type; a
// request carries the desktop's random token and is padded to requestBytes,
// so that no answer to a forged sender is larger than what it sent. The
// lobby's side is servers/lobby/desktops.mjs, which holds these numbers
// between its BEGIN and END desktop wire lines (written as the lobby's
// rules are, lobby_rules.h); docs/lobby.md lays it out.
//
// decodeAnswer() never trusts its input: sizes, codes, address families
// and reasons are checked, and anything off gives no answer at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/lobby_rules.h"

namespace platform::net {

constexpr std::uint8_t lobbyWireVersion = 1;
constexpr std::size_t lobbyRequestBytes = 32;
constexpr std::size_t largestRelayed = 512;

enum class LobbyType : std::uint8_t {
    create = 1,    // desktop: make a room, be its player 1
    join = 2,      // desktop: be player 2 of the room of a code
    poll = 3,      // desktop: still here; tell me my peer if you know it
    relay = 4,     // desktop: pass this to my peer
    leave = 5,     // desktop: the room is done with
    created = 10,  // lobby: the room's code, and how long it waits
    joined = 11,   // lobby: in the room
    peer = 12,     // lobby: our player number and the peer's address as the lobby saw it
    refused = 13,  // lobby: why a create or join cannot be
    relayed = 14,  // lobby: what the peer sent through it
    peerLeft = 15,
    expired = 16,
    waiting = 17,  // lobby: no peer yet
    punch = 20,    // desktop to desktop: opens the way, carries nothing
};

using LobbyToken = std::array<std::uint8_t, 8>;

struct PeerAddress {
    std::uint8_t family = 4;                 // 4 or 6
    std::array<std::uint8_t, 16> bytes{};    // IPv4 in the first four
    std::uint16_t port = 0;
};

struct LobbyAnswer {
    LobbyType type = LobbyType::waiting;
    std::string room;               // created, joined
    std::uint16_t waitSeconds = 0;  // created
    std::uint8_t player = 0;        // peer: 1 or 2
    PeerAddress peer;               // peer
    LobbyRefusal reason = LobbyRefusal::unknownRoom;  // refused
    std::vector<std::uint8_t> payload;                // relayed
};

// A request (create, join, poll, leave) padded to lobbyRequestBytes;
// `room` for a join.
std::vector<std::uint8_t> encodeRequest(LobbyType type, const LobbyToken& token, const std::string& room = {});
std::vector<std::uint8_t> encodeRelay(const LobbyToken& token, std::span<const std::uint8_t> payload);
std::vector<std::uint8_t> encodePunch();
bool isPunch(std::span<const std::uint8_t> datagram);
// What the lobby sent, or nothing when it is not a valid answer.
std::optional<LobbyAnswer> decodeAnswer(std::span<const std::uint8_t> datagram);

// A code as typed ("abcd-efgh") into the code itself, or nothing when it
// cannot be one.
std::optional<std::string> normalRoomCode(const std::string& typed);

}  // namespace platform::net
