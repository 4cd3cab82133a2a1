// The messages two peers exchange, and their byte layout: one message per
// UDP datagram, little-endian. Every datagram starts with the magic "ZB",
// the sender's version and the message type. Hello and refuse keep their
// layout in every version, so that a mismatch can always be told apart from
// garbage and reported; the other types are read only at our own version.
//
// The session's secret is a random nonce from each side: the joiner's goes
// in its hello, the host's comes back in the welcome, and every later packet
// carries both. Only packets with the secret count, so a stranger, even one
// that forges the peer's address, can neither take a waiting host (it never
// sees the welcome) nor end or disturb a session.
//
// decode() never trusts its input: sizes, counts, key codes and the order of
// key times are checked, and anything off gives no message at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/machine/host.h"

namespace platform::net {

// Raised whenever the wire or the game's behaviour changes: two programs
// of different versions cannot play the same match.
constexpr std::uint16_t netVersion = 4;

constexpr std::size_t maxDatagram = 512;
constexpr std::size_t maxKeysPerPacket = 32;

// Both sides' nonces, in every packet after the hello.
struct Secret {
    std::uint32_t joiner = 0;
    std::uint32_t host = 0;
    bool operator==(const Secret&) const = default;
};

// The joiner calls with its nonce.
struct Hello {
    std::uint32_t joiner = 0;
};

// The host answers a call with its own nonce; the call is taken once the
// joiner's data echoes it.
struct Welcome {
    Secret secret;
};

// The version does not match; `version` is the refusing side's, `joiner`
// the nonce of the hello it answers (0 in the layout of versions before 3,
// which no session trusts).
struct Refuse {
    std::uint16_t version = 0;
    std::uint32_t joiner = 0;
};

// A keystroke stamped with the virtual time from which it counts.
struct TimedKey {
    Nanoseconds at = 0;
    Keystroke key;
};

// The steady stream, about every 10 ms each way: the clock, the horizon,
// the keys not yet acknowledged, round-trip echoes and the page checksum.
struct Data {
    Secret secret;
    std::uint32_t sequence = 0;    // of this packet; later packets count up
    std::uint32_t sentAtUs = 0;    // sender's real time, microseconds, wrapping
    std::uint32_t echoUs = 0;      // sentAtUs of the latest packet received
    std::uint32_t echoHeldUs = 0;  // how long ago that packet arrived
    bool started = false;          // the sender's program runs
    bool held = false;             // ... or would, but its host holds it (a hidden page)
    std::uint16_t inputDelayMs = 0;  // set by the host once it starts
    Nanoseconds clock = 0;         // sender's virtual clock
    // The sender will never send a key stamped earlier than this...
    Nanoseconds horizon = 0;
    // ... beyond its first keyCount keys.
    std::uint32_t keyCount = 0;
    std::uint32_t keysReceived = 0;  // of the receiver's keys, in order
    std::uint32_t checkpoint = 0;    // checkpoints passed; 0: none yet
    std::uint32_t checksum = 0;      // running checksum at that checkpoint
    std::uint32_t firstKey = 0;      // index of keys[0] in the sender's stream
    std::vector<TimedKey> keys;      // at most maxKeysPerPacket, times not decreasing
};

enum class GoodbyeReason : std::uint8_t { closed = 1, desync = 2 };

// The sender leaves, having sent `keyCount` keys; its program ran as far as
// `horizon` allows (its last horizon, which a lost or late data packet may
// not have told).
struct Goodbye {
    Secret secret;
    GoodbyeReason reason = GoodbyeReason::closed;
    std::uint32_t keyCount = 0;
    Nanoseconds horizon = 0;
};

using Body = std::variant<Hello, Welcome, Refuse, Data, Goodbye>;

struct Message {
    std::uint16_t version = netVersion;
    Body body;
};

std::vector<std::uint8_t> encode(const Message& message);
// The message in `datagram`, or nothing when it is malformed, of a type
// unknown at its version, or not ours at all.
std::optional<Message> decode(std::span<const std::uint8_t> datagram);

// Keystrokes this program's keyboard can make: a character code with no
// scan code, or 0 and the scan code of a key without a character.
bool isKeystroke(Keystroke key);

}  // namespace platform::net
