// A UDP socket for one peer. The joiner's is tied to the host's address from
// the start; the host's answers whoever called last until it is tied to the
// peer it took, after which the kernel keeps every other sender out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/net/datagrams.h"
#include "platform/net/lobby_wire.h"

namespace platform::net {

// An address and port to send to, as the kernel takes it (a sockaddr, as bytes).
using Endpoint = std::vector<std::uint8_t>;
bool sameEndpoint(const Endpoint& a, const Endpoint& b);
// "10.0.0.2:47017", "[::1]:47017".
std::string endpointText(const Endpoint& endpoint);

class UdpSocket : public Datagrams {
public:
    // Listens on `port` of every local address, IPv6 and IPv4 (0: any free port).
    static std::unique_ptr<UdpSocket> listen(std::uint16_t port, std::string& whyNot);
    // Sends to and hears only `host`:`port` (a name, or an IPv4 or IPv6 address).
    static std::unique_ptr<UdpSocket> connect(const std::string& host, std::uint16_t port, std::string& whyNot);
    // Tied to nobody, of the family of `host`'s first address, which it
    // gives in `found`: a socket that talks to several (the lobby and a peer).
    static std::unique_ptr<UdpSocket> toward(const std::string& host, std::uint16_t port, Endpoint& found,
                                             std::string& whyNot);
    ~UdpSocket() override;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // To the peer, or to the last sender while none is tied.
    void send(std::span<const std::uint8_t> bytes) override;
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override;
    // Ties the socket to the sender of the last datagram received.
    void tieToLastSender() override;
    std::uint16_t localPort() const;
    // An untied socket's own ways: to anyone, and who sent the last datagram.
    void sendTo(const Endpoint& to, std::span<const std::uint8_t> bytes);
    const Endpoint& lastSenderEndpoint() const { return lastSender; }
    // `address` in this socket's family (IPv4 mapped into IPv6); empty when
    // it cannot be reached from it.
    Endpoint endpointOf(const PeerAddress& address) const;

private:
    explicit UdpSocket(int socketFd) : fd(socketFd) {}

    int fd;
    bool tied = false;
    Endpoint lastSender;
};

// This machine's IPv4 addresses other than loopback, for the other player
// to join: at most `most` of them.
std::vector<std::string> localAddresses(std::size_t most);

}  // namespace platform::net
