// Stand-ins for the network in the end-to-end tests of play between two
// machines, all on 127.0.0.1:
//   net_test_peer relay HOST_PORT DELAY_MS JITTER_MS LOSS_PERCENT
//       forwards between a joiner and the host at HOST_PORT, each way after
//       DELAY_MS plus or minus up to JITTER_MS (so packets overtake each
//       other) and dropping LOSS_PERCENT of them; prints "port N" first
//   net_test_peer garbage HOST_PORT SECONDS
//       calls the host properly, then sends it nothing but garbage
//   net_test_peer other-version-join HOST_PORT
//       calls the host as a program of another version
//   net_test_peer other-version-host
//       answers every call as a host of another version; prints "port N"
//   net_test_peer rule-breaker HOST_PORT SECONDS
//       calls the host properly, then sends it data of the session that
//       breaks its rules (keys before the start)
//   net_test_peer strangers PORT SECONDS
//       sends PORT, from a port of its own, what a stranger could: refusals,
//       goodbyes and data with guessed secrets, calls of another version
//   net_test_peer forge FROM_PORT PORT SECONDS
//       the same through a raw socket (root only), each packet's source
//       forged to 127.0.0.1:FROM_PORT, the session's peer
//   net_test_peer replay hello|welcome HOST_PORT SECONDS
//       (root only) overhears the first hello sent to HOST_PORT (or welcome
//       sent from it) and sends it again, from its sender's address, every
//       100 ms for SECONDS; prints "listening" once it listens and
//       "overheard" once it has it
//   net_test_peer silent
//       hears every call and answers none; prints "port N"
// Each runs until killed, except garbage, rule-breaker, other-version-join,
// strangers, forge and replay.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/udp_socket.h"
#include "stand_ins.h"
#include "platform/net/wire.h"
#include "platform/realtime/real_clock.h"

namespace {

namespace net = platform::net;
using platform::Nanoseconds;
using platform::nsPerMs;

std::unique_ptr<net::UdpSocket> Listen() {
    std::string why;
    auto socket = net::UdpSocket::listen(0, why);
    if (!socket) {
        std::fprintf(stderr, "net_test_peer: %s\n", why.c_str());
        std::exit(1);
    }
    std::printf("port %u\n", socket->localPort());
    std::fflush(stdout);
    return socket;
}

std::unique_ptr<net::UdpSocket> Call(int port) {
    std::string why;
    auto socket = net::UdpSocket::connect("127.0.0.1", static_cast<std::uint16_t>(port), why);
    if (!socket) {
        std::fprintf(stderr, "net_test_peer: %s\n", why.c_str());
        std::exit(1);
    }
    return socket;
}

struct InFlight {
    Nanoseconds at;
    bool toHost;
    std::vector<std::uint8_t> bytes;
};

int Relay(int hostPort, int delayMs, int jitterMs, int lossPercent) {
    const auto joinSide = Listen();
    const auto hostSide = Call(hostPort);
    std::mt19937 random(std::random_device{}());
    std::vector<InFlight> flying;
    long forwarded = 0, dropped = 0;
    const auto carry = [&](std::vector<std::uint8_t> bytes, bool toHost) {
        if (static_cast<int>(random() % 100) < lossPercent) {
            ++dropped;
            return;
        }
        const int spread = jitterMs ? static_cast<int>(random() % (2 * jitterMs + 1)) - jitterMs : 0;
        flying.push_back({platform::realNow() + (delayMs + spread) * nsPerMs, toHost, std::move(bytes)});
    };
    for (;;) {
        while (auto bytes = joinSide->receive(0)) {
            joinSide->tieToLastSender();
            carry(std::move(*bytes), true);
        }
        while (auto bytes = hostSide->receive(0)) carry(std::move(*bytes), false);
        for (std::size_t i = 0; i < flying.size();) {
            if (flying[i].at > platform::realNow()) {
                ++i;
                continue;
            }
            (flying[i].toHost ? *hostSide : *joinSide).send(flying[i].bytes);
            flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
            if (++forwarded % 1000 == 0) std::fprintf(stderr, "relay: %ld forwarded, %ld dropped\n", forwarded, dropped);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Real time, as the runners live it.
class RealClock final : public stand_in::Clock {
public:
    Nanoseconds now() const override { return platform::realNow(); }
    void sleepFor(Nanoseconds span) override { std::this_thread::sleep_for(std::chrono::nanoseconds(span)); }
};

Nanoseconds SecondsOf(int seconds) { return seconds * platform::nsPerSecond; }

int RuleBreaker(int hostPort, int seconds) {
    RealClock clock;
    stand_in::BreakRules(*Call(hostPort), clock, SecondsOf(seconds));
    return 0;
}

int Strangers(int port, int seconds) {
    const auto socket = Call(port);
    std::mt19937 random(std::random_device{}());
    bool refused = false;
    for (const Nanoseconds end = platform::realNow() + seconds * platform::nsPerSecond; platform::realNow() < end;) {
        for (const auto& packet : stand_in::StrangersPackets(random)) socket->send(packet);
        while (const auto reply = socket->receive(10 * nsPerMs)) {
            const auto message = net::decode(*reply);
            if (message && std::holds_alternative<net::Refuse>(message->body)) refused = true;
        }
    }
    std::printf(refused ? "refused\n" : "no refusal\n");
    return 0;
}

int RawSocket(int protocol) {
    const int raw = ::socket(AF_INET, SOCK_RAW, protocol);
    if (raw < 0) {
        std::perror("net_test_peer: raw socket");
        std::exit(1);
    }
    return raw;
}

// Sends `payload` to 127.0.0.1:toPort through `raw`, its source forged to 127.0.0.1:fromPort.
bool SendForged(int raw, int fromPort, int toPort, std::span<const std::uint8_t> payload) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::uint8_t> packet(sizeof(iphdr) + sizeof(udphdr) + payload.size());
    auto* ip = reinterpret_cast<iphdr*>(packet.data());
    ip->version = 4;
    ip->ihl = 5;
    ip->ttl = 64;
    ip->protocol = IPPROTO_UDP;
    ip->tot_len = htons(static_cast<std::uint16_t>(packet.size()));
    ip->saddr = htonl(INADDR_LOOPBACK);
    ip->daddr = htonl(INADDR_LOOPBACK);
    auto* udp = reinterpret_cast<udphdr*>(packet.data() + sizeof(iphdr));
    udp->source = htons(static_cast<std::uint16_t>(fromPort));
    udp->dest = htons(static_cast<std::uint16_t>(toPort));
    udp->len = htons(static_cast<std::uint16_t>(sizeof(udphdr) + payload.size()));
    udp->check = 0;  // none: allowed over IPv4
    std::memcpy(packet.data() + sizeof(iphdr) + sizeof(udphdr), payload.data(), payload.size());
    return ::sendto(raw, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0;
}

int Forge(int fromPort, int port, int seconds) {
    const int raw = RawSocket(IPPROTO_RAW);
    std::mt19937 random(std::random_device{}());
    long sent = 0;
    for (const Nanoseconds end = platform::realNow() + SecondsOf(seconds); platform::realNow() < end;) {
        for (const auto& payload : stand_in::StrangersPackets(random)) sent += SendForged(raw, fromPort, port, payload);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(raw);
    std::printf("forged %ld\n", sent);
    return 0;
}

// A UDP datagram as a raw socket hears it, with its ports.
struct Overheard {
    int fromPort = 0, toPort = 0;
    std::vector<std::uint8_t> payload;
};

std::optional<Overheard> Overhear(int sniffer) {
    std::uint8_t buffer[2048];
    const ssize_t got = ::recv(sniffer, buffer, sizeof buffer, 0);
    if (got < static_cast<ssize_t>(sizeof(iphdr))) return std::nullopt;
    const auto* ip = reinterpret_cast<const iphdr*>(buffer);
    const std::size_t udpAt = ip->ihl * 4u;
    if (static_cast<std::size_t>(got) < udpAt + sizeof(udphdr)) return std::nullopt;
    const auto* udp = reinterpret_cast<const udphdr*>(buffer + udpAt);
    return Overheard{ntohs(udp->source), ntohs(udp->dest),
                     {buffer + udpAt + sizeof(udphdr), buffer + static_cast<std::size_t>(got)}};
}

// Overhears the first hello sent to PORT (or welcome sent from it), then
// sends it again from its sender's address every 100 ms.
int Replay(const std::string& kind, int port, int seconds) {
    const int sniffer = RawSocket(IPPROTO_UDP);
    std::printf("listening\n");
    std::fflush(stdout);
    const bool hello = kind == "hello";
    std::optional<Overheard> handshake;
    while (!handshake) {
        handshake = Overhear(sniffer);
        const auto message = handshake ? net::decode(handshake->payload) : std::nullopt;
        const bool wanted = message && (hello ? std::holds_alternative<net::Hello>(message->body) && handshake->toPort == port
                                              : std::holds_alternative<net::Welcome>(message->body) && handshake->fromPort == port);
        if (!wanted) handshake.reset();
    }
    ::close(sniffer);
    std::printf("overheard\n");
    std::fflush(stdout);
    const int raw = RawSocket(IPPROTO_RAW);
    long sent = 0;
    for (const Nanoseconds end = platform::realNow() + SecondsOf(seconds); platform::realNow() < end;) {
        sent += SendForged(raw, handshake->fromPort, handshake->toPort, handshake->payload);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(raw);
    std::printf("replayed %ld\n", sent);
    return 0;
}

int Garbage(int hostPort, int seconds) {
    RealClock clock;
    stand_in::SendGarbage(*Call(hostPort), clock, SecondsOf(seconds));
    return 0;
}

int OtherVersionJoin(int hostPort) {
    const std::optional<std::uint16_t> refusedBy = stand_in::CallAsAnotherVersion(*Call(hostPort));
    if (!refusedBy) {
        std::printf("no refusal\n");
        return 1;
    }
    std::printf("refused by version %u\n", *refusedBy);
    return 0;
}

int OtherVersionHost() {
    RealClock clock;
    stand_in::AnswerAsAnotherVersion(*Listen(), clock, std::numeric_limits<Nanoseconds>::max());
    return 0;
}

int Silent() {
    const auto socket = Listen();
    for (;;) socket->receive(1000 * nsPerMs);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto number = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    if (mode == "relay" && argc == 6) return Relay(number(2), number(3), number(4), number(5));
    if (mode == "garbage" && argc == 4) return Garbage(number(2), number(3));
    if (mode == "rule-breaker" && argc == 4) return RuleBreaker(number(2), number(3));
    if (mode == "other-version-join" && argc == 3) return OtherVersionJoin(number(2));
    if (mode == "other-version-host" && argc == 2) return OtherVersionHost();
    if (mode == "strangers" && argc == 4) return Strangers(number(2), number(3));
    if (mode == "forge" && argc == 5) return Forge(number(2), number(3), number(4));
    if (mode == "replay" && argc == 5 && (std::string(argv[2]) == "hello" || std::string(argv[2]) == "welcome")) {
        return Replay(argv[2], number(3), number(4));
    }
    if (mode == "silent" && argc == 2) return Silent();
    std::fprintf(stderr, "usage: see tests/net_tools/net_test_peer.cpp\n");
    return 2;
}
