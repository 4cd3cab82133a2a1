// What the lobby (servers/lobby/) and every program that meets in it share:
// the protocol's version, the room codes, the reasons for a refusal, the
// messages' types and the most a message may hold. The lobby's and the page's JavaScript hold what
// this makes between their BEGIN and END lobby rules lines (written by
// tests/platform/net/lobby_rules_test.cpp under ZOLT_UPDATE_GOLDENS=1).
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace platform::net {

// The version a create or a join names.
constexpr int lobbyProtocolVersion = 1;
// What a room's player is: rooms take both kinds.
constexpr std::string_view lobbyClientKinds[] = {"browser", "desktop"};

// No 0, 1, O or I: a code read aloud or copied by hand survives.
constexpr std::string_view roomCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t roomCodeLength = 8;

// The lobby's reasons for a refusal, in its order.
constexpr std::string_view lobbyRefusalWords[] = {
    "unknown-room", "full", "other-kind", "version", "already-in-room", "too-fast", "too-many-rooms", "busy",
    "unavailable",
};

// The types of the messages: a client's to the lobby, the lobby's own to a
// client, and a player's that the lobby passes on to the other of the room.
constexpr std::string_view lobbyClientTypes[] = {"create", "join", "leave"};
constexpr std::string_view lobbyOwnTypes[] = {"created", "joined", "refused", "peer-joined", "peer-left", "expired"};
constexpr std::string_view lobbyPassedTypes[] = {"offer", "answer", "candidate", "ready"};

// The most that a client's message may hold, by its field.
struct LobbyLimit {
    std::string_view name;
    int most;
};
constexpr LobbyLimit lobbyLimits[] = {
    {"frameBytes", 16 * 1024}, {"sdpChars", 12000}, {"candidateChars", 1000},
    {"sdpMidChars", 32},       {"roomChars", 16},
};

}  // namespace platform::net
