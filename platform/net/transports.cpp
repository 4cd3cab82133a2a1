// The transports the desktop hosts may open, and the session over the one
// their options ask for. Apart from the session, so that a host that brings
// its own datagrams (the page) leaves the sockets out.
#include "platform/net/direct_udp.h"
#include "platform/net/net_play.h"
#include "platform/net/transport.h"
#ifdef ZOLT_DATA_CHANNEL
#include "platform/net/webrtc/lobby_channel.h"
#else
#include "platform/net/online_datagrams.h"
#endif

namespace platform::net {

const Transport& transportFor(const NetOptions& options) {
    static const DirectUdp direct;
#ifdef ZOLT_DATA_CHANNEL
    static const LobbyRoom lobby;
#else
    static const UdpLobbyRoom lobby;
#endif
    if (options.online) return lobby;
    return direct;
}

std::unique_ptr<NetPlay> NetPlay::open(const NetOptions& options, KeyTimeline& keys, std::string& whyNot) {
    OpenedWay way = transportFor(options).open(options, whyNot);
    if (!way.datagrams) return nullptr;
    NetOptions opened = options;
    if (way.listeningPort) opened.port = way.listeningPort;
    return over(opened, std::move(way.datagrams), keys, std::move(way.waiting));
}

}  // namespace platform::net
