// POSIX UDP, non-blocking, waited on with poll().
#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net/wire.h"

namespace platform::net {

namespace {

// Gives the descriptor, or -1 with the reason in whyNot. Non-blocking, so that a read never stalls
// the caller: the only wait is the poll() in receive.
int openSocket(int family, std::string& whyNot) {
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) whyNot = std::string("cannot open a UDP socket: ") + std::strerror(errno);
    return fd;
}

// Every local address, IPv6 and IPv4 alike where the machine has IPv6.
int bindAny(std::uint16_t port, std::string& whyNot) {
    // Not through openSocket: a machine without IPv6 is no error here, so whyNot stays untouched
    // and IPv4 is tried below.
    const int fd6 = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd6 >= 0) {
        // Must be off before bind. IPv4 senders then arrive on this socket too, under IPv4-mapped
        // IPv6 addresses; where the system's default is on, they would not be heard.
        const int no = 0;
        ::setsockopt(fd6, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        if (::bind(fd6, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd6;
        ::close(fd6);
    }
    const int fd = openSocket(AF_INET, whyNot);
    if (fd < 0) return fd;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system pick a free one, which localPort() then tells.
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The reason is put together before close, which may change errno.
        whyNot = "cannot listen on port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

using Addresses = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// `host`'s addresses for UDP to `port`; null with the reason when it has none.
Addresses resolve(const std::string& host, std::uint16_t port, std::string& whyNot) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list each address once for every type it knows.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (error != 0) whyNot = "cannot find " + host + ": " + ::gai_strerror(error);
    return Addresses(error == 0 ? found : nullptr, &::freeaddrinfo);
}

}  // namespace

std::unique_ptr<UdpSocket> UdpSocket::listen(std::uint16_t port, std::string& whyNot) {
    const int fd = bindAny(port, whyNot);
    if (fd < 0) return nullptr;
    return std::unique_ptr<UdpSocket>(new UdpSocket(fd));
}

// Connecting a UDP socket sends nothing: it only fixes the peer's address and finds a route, so
// success does not mean that anyone listens there. An address that failed before one that worked
// leaves its reason in whyNot, which therefore counts only when null is returned.
std::unique_ptr<UdpSocket> UdpSocket::connect(const std::string& host, std::uint16_t port, std::string& whyNot) {
    const Addresses found = resolve(host, port, whyNot);
    if (!found) return nullptr;
    int fd = -1;
    // The first of the name's addresses that this machine can send to.
    for (const addrinfo* candidate = found.get(); candidate && fd < 0; candidate = candidate->ai_next) {
        fd = openSocket(candidate->ai_family, whyNot);
        if (fd < 0) continue;
        if (::connect(fd, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            whyNot = "cannot reach " + host + ": " + std::strerror(errno);
            ::close(fd);
            // Back to -1 so that the loop goes on to the next address; the closed number would end
            // it and pass for an open socket.
            fd = -1;
        }
    }
    if (fd < 0) return nullptr;
    std::unique_ptr<UdpSocket> socket(new UdpSocket(fd));
    socket->tied = true;
    return socket;
}

UdpSocket::~UdpSocket() { ::close(fd); }

// Errors are ignored, as the network may lose a datagram anyway and PeerLink sends unacknowledged
// keys again. Untied and with no sender heard yet, there is nowhere to send and the bytes are
// dropped.
void UdpSocket::send(std::span<const std::uint8_t> bytes) {
    if (tied) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } else if (!lastSender.empty()) {
        ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(lastSender.data()),
                 static_cast<socklen_t>(lastSender.size()));
    }
}

// At most one datagram a call. Nothing comes back on a timeout or an error, while an empty
// datagram gives an empty vector.
std::optional<std::vector<std::uint8_t>> UdpSocket::receive(Nanoseconds timeout) {
    pollfd waiting{fd, POLLIN, 0};
    // Rounded up to poll's milliseconds: 1'500'000 ns waits 2 ms and 1 ns waits 1 ms, where
    // rounding down would give 0 and a caller waiting in a loop would spin. A timeout of 0 stays
    // 0.
    const int ms = static_cast<int>((timeout + 999'999) / 1'000'000);
    if (::poll(&waiting, 1, ms) <= 0) return std::nullopt;
    // One byte more than any datagram of ours: a longer one shows as too long.
    std::vector<std::uint8_t> bytes(maxDatagram + 1);
    sockaddr_storage sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t size =
        ::recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (size < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(size));
    if (!tied) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&sender);
        // Exactly the length recvfrom reported, which differs between IPv4 and IPv6 and is passed
        // on to sendto and connect. Each datagram replaces the last sender, whoever it is.
        lastSender.assign(raw, raw + senderSize);
    }
    return bytes;
}

// Call it before the next receive, which may replace the sender. Once tied, the system delivers
// only that address's datagrams; if connect fails, the socket stays untied and send still answers
// the last sender.
void UdpSocket::tieToLastSender() {
    if (tied || lastSender.empty()) return;
    tied = ::connect(fd, reinterpret_cast<const sockaddr*>(lastSender.data()),
                     static_cast<socklen_t>(lastSender.size())) == 0;
}

std::uint16_t UdpSocket::localPort() const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    // The port lies at the same place in both families' addresses.
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// Both families share the limit: with most at 3 and two IPv4 addresses, one IPv6 address still
// fits. Empty when the interfaces cannot be listed.
std::vector<std::string> localAddresses(std::size_t most) {
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return found;
    // IPv4 first, then IPv6 (without link-local ones, which need an interface named too).
    for (const int family : {AF_INET, AF_INET6}) {
        for (const ifaddrs* i = interfaces; i && found.size() < most; i = i->ifa_next) {
            // An interface may have no address at all, and a loopback address is of no use to
            // another machine.
            if (!i->ifa_addr || i->ifa_addr->sa_family != family || (i->ifa_flags & IFF_LOOPBACK)) continue;
            char text[INET6_ADDRSTRLEN];
            const void* address = family == AF_INET
                                      ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr)
                                      : &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (family == AF_INET6 && IN6_IS_ADDR_LINKLOCAL(static_cast<const in6_addr*>(address))) continue;
            if (::inet_ntop(family, address, text, sizeof text)) found.emplace_back(text);
        }
    }
    ::freeifaddrs(interfaces);
    return found;
}

}  // namespace platform::net
