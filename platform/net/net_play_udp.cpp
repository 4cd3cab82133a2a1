// Play between two machines over a UDP socket: the hosts' --host and --join.
// Apart from the session, so that a host without sockets (the page) leaves
// the socket out.
#include "platform/net/net_play.h"
#include "platform/net/online_datagrams.h"
#include "platform/net/udp_socket.h"

namespace platform::net {

std::unique_ptr<NetPlay> NetPlay::open(const NetOptions& options, KeyTimeline& keys, std::string& whyNot) {
    if (options.online) {
        std::unique_ptr<OnlineDatagrams> way = OnlineDatagrams::open(options.lobbyHost, options.lobbyPort, options.room, whyNot);
        if (!way) return nullptr;
        return over(options, std::move(way), keys, "Meeting through the lobby");
    }
    std::unique_ptr<UdpSocket> socket = options.role == Role::host
                                            ? UdpSocket::listen(options.port, whyNot)
                                            : UdpSocket::connect(options.address, options.port, whyNot);
    if (!socket) return nullptr;
    std::string waiting = options.role == Role::host
                              ? "Waiting for player 2 to join on port " + std::to_string(socket->localPort())
                              : "Calling " + options.address + " port " + std::to_string(options.port);
    NetOptions opened = options;
    if (options.role == Role::host) opened.port = socket->localPort();
    return over(opened, std::move(socket), keys, std::move(waiting));
}

}  // namespace platform::net
