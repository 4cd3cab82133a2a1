// A session over each way its two sides can reach each other: the direct UDP
// path the hosts open by their options, on 127.0.0.1, and a way of the test's
// own (an in-memory pair) that the session takes as it is. Both sides meet,
// agree and start; the direct path says what it waits for and why it cannot
// open.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/machine/key_timeline.h"
#include "platform/net/net_play.h"
#include "platform/net/transport.h"
#include "platform/realtime/real_clock.h"

namespace {

namespace net = platform::net;
using platform::Nanoseconds;
using Bytes = std::vector<std::uint8_t>;

// Two queues, one each way, and the datagrams of one side over them.
struct MemoryPair {
    std::deque<Bytes> toJoiner, toHost;
};

class MemoryEnd final : public net::Datagrams {
public:
    MemoryEnd(std::shared_ptr<MemoryPair> queues, net::Role side) : pair(std::move(queues)), role(side) {}
    void send(std::span<const std::uint8_t> bytes) override { outbox().emplace_back(bytes.begin(), bytes.end()); }
    std::optional<Bytes> receive(Nanoseconds) override {
        std::deque<Bytes>& box = inbox();
        if (box.empty()) return std::nullopt;
        Bytes bytes = std::move(box.front());
        box.pop_front();
        return bytes;
    }

private:
    std::deque<Bytes>& outbox() { return role == net::Role::host ? pair->toJoiner : pair->toHost; }
    std::deque<Bytes>& inbox() { return role == net::Role::host ? pair->toHost : pair->toJoiner; }
    std::shared_ptr<MemoryPair> pair;
    net::Role role;
};

class MemoryTransport final : public net::Transport {
public:
    net::OpenedWay open(const net::NetOptions& options, std::string&) const override {
        return {std::make_unique<MemoryEnd>(pair, options.role), "in memory"};
    }

private:
    std::shared_ptr<MemoryPair> pair = std::make_shared<MemoryPair>();
};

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
    const MemoryTransport memory;
    platform::KeyTimeline hostKeys, joinerKeys;
    std::string whyNot;
    const auto side = [&](net::Role role, platform::KeyTimeline& keys) {
        net::OpenedWay way = memory.open(Side(role), whyNot);
        return net::NetPlay::over(Side(role), std::move(way.datagrams), keys, way.waiting);
    };
    const auto host = side(net::Role::host, hostKeys);
    const auto joiner = side(net::Role::join, joinerKeys);
    EXPECT_EQ(host->waitingText(), "in memory");
    EXPECT_TRUE(BothStart(*host, *joiner));
}

}  // namespace
