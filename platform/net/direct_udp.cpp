// The direct way: one UDP socket, listening or tied to the address called.
#include "platform/net/direct_udp.h"

#include "platform/net/udp_socket.h"

namespace platform::net {

// Opens a UDP socket by role and returns it with a text to show while waiting and the port
// listened on. A failed opening returns an empty way, with whyNot handed to the socket code for
// the reason.
OpenedWay DirectUdp::open(const NetOptions& options, std::string& whyNot) const {
    std::unique_ptr<UdpSocket> socket = options.role == Role::host
                                            ? UdpSocket::listen(options.port, whyNot)
                                            : UdpSocket::connect(options.address, options.port, whyNot);
    if (!socket) return {};
    std::string waiting = options.role == Role::host
                              ? "Waiting for player 2 to join on port " + std::to_string(socket->localPort())
                              : "Calling " + options.address + " port " + std::to_string(options.port);
    // Asked of the socket before it is moved into the result; 0 when calling.
    const std::uint16_t listening = options.role == Role::host ? socket->localPort() : 0;
    return {std::move(socket), std::move(waiting), listening};
}

}  // namespace platform::net
