// What a session sends its datagrams through, as a transport opened it
// (platform/net/transport.h): a UDP socket between two desktops, a browser's
// unordered, unresent data channel between two pages. Either may lose,
// reorder or duplicate datagrams; the session copes. Destroying it closes
// the way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace platform::net {

// What went out beneath the session's datagrams: a data channel's DTLS
// records with their SCTP packets, since the channel was opened.
struct WireTraffic {
    std::uint64_t bytes = 0;
    std::uint64_t packets = 0;
    bool ipv6 = false;  // the way goes over IPv6
};

class Datagrams {
public:
    virtual ~Datagrams() = default;
    // To the peer. Failures are dropped packets: the protocol resends.
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    // The next datagram, waiting at most `timeout` (0: only what is there).
    virtual std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) = 0;
    // The session has taken the sender of the last datagram as its peer.
    virtual void tieToLastSender() {}
    // The way to the peer is gone for good (its page was closed): nothing
    // more will come.
    virtual bool closed() const { return false; }
    // What the way to the peer waits for, when it says more than the
    // session's own words (a room's code); empty otherwise.
    virtual std::string waitingText() const { return {}; }
    // What the other player needs to come in, to pass on (a room's command
    // and link); empty when there is nothing to pass on.
    virtual std::string invitationText() const { return {}; }
    // Why the way closed, when it says more than that the peer left.
    virtual std::string closedText() const { return {}; }
    // Which way the datagrams go, once that is settled ("directly to ...").
    virtual std::string pathText() const { return {}; }
    // Nothing when the session's datagrams are what goes out (plain UDP).
    virtual std::optional<WireTraffic> wireTraffic() const { return std::nullopt; }
};

}  // namespace platform::net
