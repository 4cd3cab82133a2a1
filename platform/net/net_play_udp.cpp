// Play between two machines over a UDP socket: the hosts' --host and --join.
// Apart from the session, so that a host without sockets (the page) leaves
// the socket out.
#include "platform/net/net_play.h"
#include "platform/net/udp_socket.h"

namespace platform::net {

std::unique_ptr<NetPlay> NetPlay::open(const NetOptions& options, KeyTimeline& keys, std::string& whyNot) {
    std::unique_ptr<UdpSocket> socket = options.role == Role::host
                                            ? UdpSocket::listen(options.port, whyNot)
                                            : UdpSocket::connect(options.address, options.port, whyNot);
    if (!socket) return nullptr;
    std::string waiting = options.role == Role::host
                              ? "Waiting for player 2 to join on port " + std::to_string(socket->localPort())
                              : "Calling " + options.address + " port " + std::to_string(options.port);
    return over(options, std::move(socket), keys, std::move(waiting));
}

}  // namespace platform::net
