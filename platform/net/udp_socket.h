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

namespace platform::net {

class UdpSocket : public Datagrams {
public:
    // Listens on `port` of every local address, IPv6 and IPv4 (0: any free port).
    static std::unique_ptr<UdpSocket> listen(std::uint16_t port, std::string& whyNot);
    // Sends to and hears only `host`:`port` (a name, or an IPv4 or IPv6 address).
    static std::unique_ptr<UdpSocket> connect(const std::string& host, std::uint16_t port, std::string& whyNot);
    ~UdpSocket() override;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // To the peer, or to the last sender while none is tied.
    void send(std::span<const std::uint8_t> bytes) override;
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override;
    // Ties the socket to the sender of the last datagram received.
    void tieToLastSender() override;
    std::uint16_t localPort() const;

private:
    explicit UdpSocket(int socketFd) : fd(socketFd) {}

    int fd;
    bool tied = false;
    std::vector<std::uint8_t> lastSender;  // a sockaddr, as bytes
};

// This machine's addresses other than loopback, IPv4 then IPv6, for the
// other player to join: at most `most` of them.
std::vector<std::string> localAddresses(std::size_t most);

}  // namespace platform::net
