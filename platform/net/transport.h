// How a session reaches its peer. The session (NetPlay) speaks the whole
// protocol over Datagrams (platform/net/datagrams.h): the hello and its
// version check, the input delay, the lockstep, the checksums, the goodbye.
// A transport only opens the way: the direct UDP path of --host and --join
// is one (platform/net/direct_udp.h); a relay, a lobby's rendezvous or a
// browser's data channel is another implementation of open(), listed in
// transportFor, and the lockstep, the wire and the hosts stay as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/datagrams.h"
#include "platform/net/net_options.h"

namespace platform::net {

// An opened way to the peer, and what the host says until the match starts.
struct OpenedWay {
    std::unique_ptr<Datagrams> datagrams;
    std::string waiting;
    std::uint16_t listeningPort = 0;  // a host's own port, for the other player to call (0: none)
};

class Transport {
public:
    virtual ~Transport() = default;
    // Opens the way for `options` (options.role says which side this is);
    // no datagrams, with the reason in `whyNot`, when it cannot. Returns at
    // once: a way that must first find its peer (a rendezvous, a relay's
    // pairing) does that inside Datagrams::receive, which the session calls
    // all the while it waits for the start, and drops what is sent before.
    virtual OpenedWay open(const NetOptions& options, std::string& whyNot) const = 0;
};

// The transport the options ask for (platform/net/transports.cpp).
const Transport& transportFor(const NetOptions& options);

}  // namespace platform::net
