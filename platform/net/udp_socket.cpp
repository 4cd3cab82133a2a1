// POSIX UDP, non-blocking, waited on with poll().
#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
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

int openSocket(int family, std::string& whyNot) {
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) whyNot = std::string("cannot open a UDP socket: ") + std::strerror(errno);
    return fd;
}

// Every local address, IPv6 and IPv4 alike where the machine has IPv6.
int bindAny(std::uint16_t port, std::string& whyNot) {
    const int fd6 = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd6 >= 0) {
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
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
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
            fd = -1;
        }
    }
    if (fd < 0) return nullptr;
    std::unique_ptr<UdpSocket> socket(new UdpSocket(fd));
    socket->tied = true;
    return socket;
}

std::unique_ptr<UdpSocket> UdpSocket::toward(const std::string& host, std::uint16_t port, Endpoint& found,
                                             std::string& whyNot) {
    const Addresses addresses = resolve(host, port, whyNot);
    if (!addresses) return nullptr;
    const int fd = openSocket(addresses->ai_family, whyNot);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(addresses->ai_addr);
    found.assign(raw, raw + addresses->ai_addrlen);
    if (fd < 0) return nullptr;
    return std::unique_ptr<UdpSocket>(new UdpSocket(fd));
}

void UdpSocket::sendTo(const Endpoint& to, std::span<const std::uint8_t> bytes) {
    if (to.empty()) return;
    ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(to.data()),
             static_cast<socklen_t>(to.size()));
}

Endpoint UdpSocket::endpointOf(const PeerAddress& address) const {
    sockaddr_storage own{};
    socklen_t size = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size);
    Endpoint endpoint;
    const auto keep = [&endpoint](const auto& socketAddress) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&socketAddress);
        endpoint.assign(raw, raw + sizeof socketAddress);
    };
    if (own.ss_family == AF_INET) {
        if (address.family != 4) return endpoint;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr, address.bytes.data(), 4);
        to.sin_port = htons(address.port);
        keep(to);
        return endpoint;
    }
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(address.port);
    if (address.family == 6) {
        std::memcpy(&to.sin6_addr, address.bytes.data(), 16);
    } else {
        to.sin6_addr.s6_addr[10] = 0xff;
        to.sin6_addr.s6_addr[11] = 0xff;
        std::memcpy(&to.sin6_addr.s6_addr[12], address.bytes.data(), 4);
    }
    keep(to);
    return endpoint;
}

bool sameEndpoint(const Endpoint& a, const Endpoint& b) {
    if (a.size() < sizeof(sa_family_t) || b.size() < sizeof(sa_family_t)) return false;
    const auto* x = reinterpret_cast<const sockaddr*>(a.data());
    const auto* y = reinterpret_cast<const sockaddr*>(b.data());
    if (x->sa_family != y->sa_family) return false;
    if (x->sa_family == AF_INET && a.size() >= sizeof(sockaddr_in) && b.size() >= sizeof(sockaddr_in)) {
        const auto* p = reinterpret_cast<const sockaddr_in*>(x);
        const auto* q = reinterpret_cast<const sockaddr_in*>(y);
        return p->sin_port == q->sin_port && p->sin_addr.s_addr == q->sin_addr.s_addr;
    }
    if (x->sa_family == AF_INET6 && a.size() >= sizeof(sockaddr_in6) && b.size() >= sizeof(sockaddr_in6)) {
        const auto* p = reinterpret_cast<const sockaddr_in6*>(x);
        const auto* q = reinterpret_cast<const sockaddr_in6*>(y);
        return p->sin6_port == q->sin6_port && std::memcmp(&p->sin6_addr, &q->sin6_addr, 16) == 0;
    }
    return false;
}

std::string endpointText(const Endpoint& endpoint) {
    if (endpoint.size() < sizeof(sa_family_t)) return "?";
    char text[INET6_ADDRSTRLEN] = "?";
    const auto* address = reinterpret_cast<const sockaddr*>(endpoint.data());
    if (address->sa_family == AF_INET && endpoint.size() >= sizeof(sockaddr_in)) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    if (address->sa_family == AF_INET6 && endpoint.size() >= sizeof(sockaddr_in6)) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        return std::string("[") + text + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    return "?";
}

UdpSocket::~UdpSocket() { ::close(fd); }

void UdpSocket::send(std::span<const std::uint8_t> bytes) {
    if (tied) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } else if (!lastSender.empty()) {
        ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(lastSender.data()),
                 static_cast<socklen_t>(lastSender.size()));
    }
}

std::optional<std::vector<std::uint8_t>> UdpSocket::receive(Nanoseconds timeout) {
    pollfd waiting{fd, POLLIN, 0};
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
        lastSender.assign(raw, raw + senderSize);
    }
    return bytes;
}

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

std::vector<std::string> localAddresses(std::size_t most) {
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return found;
    for (const ifaddrs* i = interfaces; i && found.size() < most; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN];
        if (::inet_ntop(AF_INET, &address, text, sizeof text)) found.emplace_back(text);
    }
    ::freeifaddrs(interfaces);
    return found;
}

}  // namespace platform::net
