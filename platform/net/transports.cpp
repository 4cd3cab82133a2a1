// The transports the desktop hosts may open, and the session over the one
// their options ask for. Apart from the session, so that a host that brings
// its own datagrams (the page) leaves the sockets out.
#include "platform/net/direct_udp.h"
#include "platform/net/net_play.h"
#include "platform/net/transport.h"
#ifdef ZOLT_DATA_CHANNEL
#include "platform/net/webrtc/lobby_channel.h"
#endif

namespace platform::net {

#ifndef ZOLT_DATA_CHANNEL
// A build without the data channel (the browser's runner) meets nobody in a lobby.
class LobbyRoom final : public Transport {
public:
    OpenedWay open(const NetOptions&, std::string& whyNot) const override {
        whyNot = "This build cannot play online: the page's Play a friend does.";
        return {};
    }
};
#endif

const Transport& transportFor(const NetOptions& options) {
    static const DirectUdp direct;
    static const LobbyRoom lobby;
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
