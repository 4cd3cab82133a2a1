// A session over each way its two sides can reach each other: the direct UDP
// path the hosts open by their options, on 127.0.0.1, and a way of another
// kind (the loopback network) that the session takes as it is. Both sides meet,
// agree and start; the direct path says what it waits for and why it cannot
// open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/machine/key_timeline.h"
#include "platform/net/loopback.h"
#include "platform/net/net_play.h"
#include "platform/net/transport.h"
#include "platform/realtime/real_clock.h"

namespace {

namespace net = platform::net;
using platform::Nanoseconds;

net::NetOptions Side(net::Role role, std::uint16_t port = 0) {
    net::NetOptions options;
    options.role = role;
    options.address = "127.0.0.1";
    options.port = port;
    return options;
}

// Runs both sides' network work by turns until both start, for at most 5 s.
bool BothStart(net::NetPlay& host, net::NetPlay& joiner) {
    const Nanoseconds deadline = platform::realNow() + 5 * platform::nsPerSecond;
    bool hostStarted = false, joinerStarted = false;
    while (!(hostStarted && joinerStarted) && platform::realNow() < deadline) {
        hostStarted = host.waitForStart(platform::nsPerMs) || hostStarted;
        joinerStarted = joiner.waitForStart(platform::nsPerMs) || joinerStarted;
    }
    return hostStarted && joinerStarted;
}

// The port a host's waiting text names, as the player reads it to the other.
std::uint16_t PortIn(const std::string& waiting) {
    return static_cast<std::uint16_t>(std::stoi(waiting.substr(waiting.rfind(' ') + 1)));
}

TEST(Transport, TheDirectWayStartsASessionOnLoopback) {
    platform::KeyTimeline hostKeys, joinerKeys;
    std::string whyNot;
    const auto host = net::NetPlay::open(Side(net::Role::host), hostKeys, whyNot);
    ASSERT_TRUE(host) << whyNot;
    EXPECT_TRUE(host->waitingText().starts_with("Waiting for player 2 to join on port "));
    const std::uint16_t port = PortIn(host->waitingText());
    ASSERT_NE(port, 0);
    const auto joiner = net::NetPlay::open(Side(net::Role::join, port), joinerKeys, whyNot);
    ASSERT_TRUE(joiner) << whyNot;
    EXPECT_EQ(joiner->waitingText(), "Calling 127.0.0.1 port " + std::to_string(port));
    EXPECT_TRUE(BothStart(*host, *joiner));
    EXPECT_FALSE(host->end());
    EXPECT_FALSE(joiner->end());
}

TEST(Transport, TheDirectWaySaysWhyItCannotListen) {
    std::string whyNot;
    const net::OpenedWay first = net::transportFor(Side(net::Role::host)).open(Side(net::Role::host), whyNot);
    ASSERT_TRUE(first.datagrams) << whyNot;
    const net::NetOptions taken = Side(net::Role::host, PortIn(first.waiting));
    const net::OpenedWay second = net::transportFor(taken).open(taken, whyNot);
    EXPECT_FALSE(second.datagrams);
    EXPECT_TRUE(whyNot.starts_with("cannot listen on port " + std::to_string(taken.port) + ": ")) << whyNot;
}

TEST(Transport, ASessionRunsOverAWayOfAnotherKind) {
    net::LoopbackNetwork network(1);
    const net::LoopbackTransport loopback(network);
    platform::KeyTimeline hostKeys, joinerKeys;
    std::string whyNot;
    const auto side = [&](net::Role role, platform::KeyTimeline& keys) {
        net::OpenedWay way = loopback.open(Side(role), whyNot);
        return net::NetPlay::over(Side(role), std::move(way.datagrams), keys, way.waiting);
    };
    const auto host = side(net::Role::host, hostKeys);
    const auto joiner = side(net::Role::join, joinerKeys);
    EXPECT_EQ(host->waitingText(), "Waiting on the loopback");
    EXPECT_TRUE(BothStart(*host, *joiner));
}

}  // namespace
