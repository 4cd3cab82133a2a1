// The transports the desktop hosts may open, and the session over the one
// their options ask for. Apart from the session, so that a host that brings
// its own datagrams (the page) leaves the sockets out.
#include "platform/net/direct_udp.h"
#include "platform/net/net_play.h"
#include "platform/net/transport.h"

namespace platform::net {

const Transport& transportFor(const NetOptions&) {
    // The only one so far; another transport adds its test of the options here.
    static const DirectUdp direct;
    return direct;
}

std::unique_ptr<NetPlay> NetPlay::open(const NetOptions& options, KeyTimeline& keys, std::string& whyNot) {
    OpenedWay way = transportFor(options).open(options, whyNot);
    if (!way.datagrams) return nullptr;
    return over(options, std::move(way.datagrams), keys, std::move(way.waiting));
}

}  // namespace platform::net
