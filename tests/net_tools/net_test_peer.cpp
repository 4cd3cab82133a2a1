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
//   net_test_peer silent
//       hears every call and answers none; prints "port N"
// Each runs until killed, except garbage and other-version-join.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/udp_socket.h"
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

int Garbage(int hostPort, int seconds) {
    const auto socket = Call(hostPort);
    socket->send(net::encode({net::netVersion, net::Hello{12345}}));
    std::mt19937 random(7);
    const Nanoseconds end = platform::realNow() + seconds * platform::nsPerSecond;
    while (platform::realNow() < end) {
        std::vector<std::uint8_t> bytes(random() % 200);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        // Half of it looks like ours at a glance.
        if (random() % 2) bytes.insert(bytes.begin(), {'Z', 'B', net::netVersion, 0, 4});
        socket->send(bytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

int OtherVersionJoin(int hostPort) {
    const auto socket = Call(hostPort);
    for (int i = 0; i < 50; ++i) {
        socket->send(net::encode({net::netVersion + 1, net::Hello{777}}));
        if (const auto reply = socket->receive(100 * nsPerMs)) {
            const auto message = net::decode(*reply);
            if (message && std::holds_alternative<net::Refuse>(message->body)) {
                std::printf("refused by version %u\n", std::get<net::Refuse>(message->body).version);
                return 0;
            }
        }
    }
    std::printf("no refusal\n");
    return 1;
}

int OtherVersionHost() {
    const auto socket = Listen();
    for (;;) {
        if (const auto call = socket->receive(100 * nsPerMs)) {
            const auto message = net::decode(*call);
            if (message && std::holds_alternative<net::Hello>(message->body)) {
                socket->send(net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1}}));
            }
        }
    }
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
    if (mode == "other-version-join" && argc == 3) return OtherVersionJoin(number(2));
    if (mode == "other-version-host" && argc == 2) return OtherVersionHost();
    if (mode == "silent" && argc == 2) return Silent();
    std::fprintf(stderr, "usage: see tests/net_tools/net_test_peer.cpp\n");
    return 2;
}
