// What the network's stand-ins do, over any datagrams and any clock: the
// same peers that break the rules play against runners on real sockets
// (net_test_peer) and against sessions on the loopback network (the
// scenario tests).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/net/datagrams.h"
#include "platform/net/wire.h"

namespace stand_in {

namespace net = platform::net;
using platform::Nanoseconds;
using Bytes = std::vector<std::uint8_t>;

// The time a stand-in reads and lets pass.
class Clock {
public:
    virtual Nanoseconds now() const = 0;
    virtual void sleepFor(Nanoseconds span) = 0;

protected:
    ~Clock() = default;
};

// Calls as a joiner of our version and echoes the host's welcome, which
// takes the call; none when no welcome comes.
std::optional<net::Secret> Meet(net::Datagrams& way);
// Meets the host, then sends it nothing but garbage every 10 ms for `span`.
void SendGarbage(net::Datagrams& way, Clock& clock, Nanoseconds span);
// Meets the host, then sends it data of the session that breaks its rules
// (keys before the start) every 10 ms for `span`.
void BreakRules(net::Datagrams& way, Clock& clock, Nanoseconds span);
// Calls as a program of another version: the version the host's refusal
// names, none when it does not refuse.
std::optional<std::uint16_t> CallAsAnotherVersion(net::Datagrams& way);
// Answers every call as a host of another version, until `until`.
void AnswerAsAnotherVersion(net::Datagrams& way, Clock& clock, Nanoseconds until);
// What a stranger could send without the secret: refusals, goodbyes, data
// and a welcome with guessed secrets, a call of another version.
std::vector<Bytes> StrangersPackets(std::mt19937& random);

}  // namespace stand_in
