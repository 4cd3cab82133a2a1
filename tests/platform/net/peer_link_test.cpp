// Two sides of a session over an in-memory network with a simulated clock:
// they meet, agree on the delay, start together and feed the same keys at
// the same virtual times, through loss, reordering and garbage; the faults
// end the session on both sides.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/net/peer_link.h"

namespace {

namespace net = platform::net;
using platform::Keystroke;
using platform::Nanoseconds;
using Bytes = std::vector<std::uint8_t>;

constexpr Nanoseconds ms = platform::nsPerMs;

struct FedKey {
    Nanoseconds at;
    Keystroke key;
    bool operator==(const FedKey& o) const { return at == o.at && key.code == o.key.code && key.scanCode == o.key.scanCode; }
};

// A side's program, reduced to its clock and its keyboard: it runs with real
// time from its start, no further than the keys known, feeding them as due;
// its "page" is the count of keys fed.
struct Side {
    std::unique_ptr<net::PeerLink> link;
    std::vector<std::pair<Nanoseconds, Keystroke>> typing;  // at virtual times
    std::vector<FedKey> fed;
    Nanoseconds clock = 0;
    Nanoseconds longestStall = 0;
    Nanoseconds stalledSince = -1;
    Nanoseconds heldBack = 0;
    Nanoseconds lateStart = 0;  // a program slow to start
    std::uint32_t checkpoints = 0;
    std::uint32_t sum = 0;
    std::uint32_t skew = 0;  // added to every checksum: a program that draws otherwise

    void Run(Nanoseconds realNow) {
        net::Lockstep* steps = link->lockstep();
        const auto start = link->startAt();
        if (!steps || !start || realNow < *start || link->end()) return;
        heldBack += link->takeHoldBack();
        const Nanoseconds target = realNow - *start - heldBack - lateStart;
        // In whole ms, as a program's calls would move it: the same steps on both sides.
        while (clock + ms <= target) {
            if (clock + ms >= steps->knownUntil()) {
                if (stalledSince < 0) stalledSince = realNow;
                longestStall = std::max(longestStall, realNow - stalledSince);
                return;
            }
            stalledSince = -1;
            clock += ms;
            while (!typing.empty() && typing.front().first <= clock) {
                steps->typeLocal(typing.front().second, clock);
                typing.erase(typing.begin());
            }
            while (const auto key = steps->takeDue(clock)) fed.push_back({clock, *key});
            steps->localClockAt(clock);
            link->localClock(clock);
            while ((checkpoints + 1) * net::checkpointInterval <= clock) {
                sum = sum * 31 + static_cast<std::uint32_t>(fed.size()) + skew;
                link->localCheckpoint(++checkpoints, sum);
            }
        }
    }
};

// The network between them: a one-way delay with jitter, and losses.
struct Network {
    static constexpr std::uint32_t hostNonce = 0x1234, joinNonce = 0xabcd;
    Nanoseconds delay = 5 * ms;
    Nanoseconds jitter = 0;
    int lossPercent = 0;
    bool cut = false;
    std::mt19937 random{17};
    struct InFlight {
        Nanoseconds at;
        int to;
        Bytes bytes;
    };
    std::vector<InFlight> flying;
    Nanoseconds now = 1000 * ms;
    Side sides[2];

    Network() {
        sides[0].link = std::make_unique<net::PeerLink>(net::Role::host, hostNonce, Sender(1), now);
        sides[1].link = std::make_unique<net::PeerLink>(net::Role::join, joinNonce, Sender(0), now);
    }
    net::PeerLink::Send Sender(int to) {
        return [this, to](std::span<const std::uint8_t> bytes) {
            if (cut || int(random() % 100) < lossPercent) return;
            const Nanoseconds spread = jitter ? Nanoseconds(random() % (2 * jitter + 1)) - jitter : 0;
            flying.push_back({now + delay + spread, to, Bytes(bytes.begin(), bytes.end())});
        };
    }
    void Step(Nanoseconds span) {
        for (const Nanoseconds end = now + span; now < end; now += ms) {
            for (std::size_t i = 0; i < flying.size();) {
                if (flying[i].at <= now) {
                    const InFlight arrived = std::move(flying[i]);
                    flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
                    sides[arrived.to].link->received(arrived.bytes, now);
                } else {
                    ++i;
                }
            }
            for (Side& side : sides) {
                side.link->poll(now);
                side.Run(now);
            }
        }
    }
    net::PeerLink& host() { return *sides[0].link; }
    net::PeerLink& join() { return *sides[1].link; }
};

// Each player's keys on its own side, a few of the other's to be dropped,
// prompt keys from both.
void TypeAMatch(Network& network) {
    for (int i = 0; i < 40; ++i) {
        const Nanoseconds at = (100 + 97 * i) * ms;
        network.sides[0].typing.push_back({at, {static_cast<std::uint8_t>(i % 3 ? 'a' : 'd'), 0}});
        network.sides[1].typing.push_back({at + 13 * ms * (i % 4), {0, static_cast<std::uint8_t>(i % 2 ? 75 : 77)}});
    }
    network.sides[0].typing.push_back({4500 * ms, {'6', 0}});  // player 2's key at the host: dropped
    network.sides[1].typing.push_back({4500 * ms, {'a', 0}});  // player 1's key at the joiner: dropped
    network.sides[0].typing.push_back({4600 * ms, {13, 0}});
    network.sides[1].typing.push_back({4600 * ms, {13, 0}});   // both at once: player 1's first
}

TEST(PeerLink, BothSidesFeedTheSameKeysAtTheSameTimes) {
    struct Case {
        const char* what;
        Nanoseconds delay, jitter;
        int lossPercent;
        Nanoseconds expectedInputDelay;
    };
    const std::vector<Case> cases = {
        {"loopback", 1 * ms, 0, 0, 50 * ms},
        {"50 ms round trip", 25 * ms, 0, 0, 66 * ms},
        {"100 ms round trip, 20 ms jitter, 5 % loss", 50 * ms, 20 * ms, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Network network;
        network.delay = c.delay;
        network.jitter = c.jitter;
        network.lossPercent = c.lossPercent;
        TypeAMatch(network);
        network.Step(6000 * ms);
        ASSERT_FALSE(network.host().end().has_value()) << int(*network.host().end());
        ASSERT_FALSE(network.join().end().has_value()) << int(*network.join().end());
        const Nanoseconds delay = network.host().lockstep()->inputDelay();
        EXPECT_EQ(network.join().lockstep()->inputDelay(), delay);
        if (c.expectedInputDelay) {
            EXPECT_NEAR(double(delay), double(c.expectedInputDelay), double(2 * ms));
        }
        const auto& hostFed = network.sides[0].fed;
        EXPECT_EQ(hostFed, network.sides[1].fed);
        EXPECT_EQ(hostFed.size(), 82u);  // all but the two typed on the wrong side
        EXPECT_EQ(hostFed.back().key.code, 13);
        EXPECT_EQ(hostFed[hostFed.size() - 2].key.code, 13);
        for (const Side& side : network.sides) {
            EXPECT_GT(side.clock, 4900 * ms);  // neither fell far behind real time
            EXPECT_LT(side.longestStall, 40 * ms);
        }
        EXPECT_GT(network.host().roundTrip(), 2 * c.delay - c.jitter - ms);
        EXPECT_EQ(network.host().stats().malformed, 0u);
        EXPECT_EQ(network.join().stats().malformed, 0u);
    }
}

TEST(PeerLink, AMatchThatAllowsAwayOutlastsAGapAndStaysTheSame) {
    Network steady;
    TypeAMatch(steady);
    steady.Step(6000 * ms);
    Network gapped;
    for (Side& side : gapped.sides) side.link->allowAway(120 * platform::nsPerSecond);
    TypeAMatch(gapped);
    gapped.Step(2000 * ms);
    // A held program says so while its packets still come.
    gapped.host().hold(true);
    gapped.Step(100 * ms);
    EXPECT_TRUE(gapped.join().peerHeld());
    gapped.host().hold(false);
    gapped.Step(100 * ms);
    EXPECT_FALSE(gapped.join().peerHeld());
    gapped.cut = true;
    gapped.Step(100'000 * ms);
    EXPECT_FALSE(gapped.host().end().has_value());
    EXPECT_GE(gapped.join().silentFor(gapped.now), 99'000 * ms);
    gapped.cut = false;
    gapped.Step(30'000 * ms);
    ASSERT_FALSE(gapped.join().end().has_value());
    EXPECT_EQ(gapped.sides[0].fed, steady.sides[0].fed);
    EXPECT_EQ(gapped.sides[1].fed, steady.sides[0].fed);
    // Beyond the allowance the match is over.
    gapped.cut = true;
    gapped.Step(121'000 * ms);
    EXPECT_EQ(gapped.join().end(), net::EndReason::peerSilent);
}

TEST(PeerLink, TheSideAheadLetsTheOtherCatchUp) {
    Network network;
    network.delay = 25 * ms;
    network.sides[1].lateStart = 80 * ms;
    TypeAMatch(network);
    network.Step(6000 * ms);
    EXPECT_EQ(network.sides[0].fed, network.sides[1].fed);
    EXPECT_GT(network.sides[0].heldBack, 70 * ms);
    EXPECT_EQ(network.sides[1].heldBack, 0);
    EXPECT_NEAR(double(network.sides[0].clock), double(network.sides[1].clock), double(5 * ms));
}

TEST(PeerLink, GarbageIsCountedAndChangesNothing) {
    Network network;
    TypeAMatch(network);
    std::mt19937 random(3);
    for (int i = 0; i < 60; ++i) {
        network.Step(97 * ms);
        Bytes garbage(random() % 80);
        for (auto& byte : garbage) byte = static_cast<std::uint8_t>(random());
        if (i % 2) garbage.insert(garbage.begin(), {'Z', 'B', net::netVersion, 0, 4});
        network.host().received(garbage, network.now);
        network.join().received(garbage, network.now);
    }
    EXPECT_EQ(network.sides[0].fed, network.sides[1].fed);
    EXPECT_EQ(network.sides[0].fed.size(), 82u);
    EXPECT_EQ(network.host().stats().malformed, 60u);
    EXPECT_EQ(network.join().stats().malformed, 60u);
}

TEST(PeerLink, AnotherVersionIsRefusedAndTheHostWaitsOn) {
    Network network;
    Bytes reply;
    net::PeerLink host(net::Role::host, 7, [&](std::span<const std::uint8_t> b) { reply.assign(b.begin(), b.end()); },
                       network.now);
    EXPECT_FALSE(host.received(net::encode({net::netVersion + 1, net::Hello{5}}), network.now));
    EXPECT_FALSE(host.end().has_value());
    EXPECT_FALSE(host.connected());
    EXPECT_EQ(host.stats().otherVersions, 1u);
    const auto refusal = net::decode(reply);
    ASSERT_TRUE(refusal && std::holds_alternative<net::Refuse>(refusal->body));
    EXPECT_EQ(std::get<net::Refuse>(refusal->body).joiner, 5u);
    // A program of version 2 is refused in the layout it reads.
    EXPECT_FALSE(host.received(net::encode({2, net::Hello{5}}), network.now));
    EXPECT_EQ(reply.size(), 7u);

    // A host of another version refuses this joiner's call, not another's.
    net::PeerLink join(net::Role::join, 9, [](std::span<const std::uint8_t>) {}, network.now);
    for (const net::Refuse& stranger : {net::Refuse{net::netVersion + 1, 0}, net::Refuse{net::netVersion + 1, 10}}) {
        EXPECT_FALSE(join.received(net::encode({net::netVersion + 1, stranger}), network.now));
    }
    EXPECT_FALSE(join.end().has_value());
    EXPECT_TRUE(join.received(net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1, 9}}), network.now));
    EXPECT_EQ(join.end(), net::EndReason::versionMismatch);
    EXPECT_EQ(join.peerVersion(), net::netVersion + 1);
}

// What a stranger can send without the secret: refusals, goodbyes and data
// with guessed nonces, calls of another version, and (forging the peer's
// address) the joiner's own nonce, seen in its call.
std::vector<Bytes> StrangersPackets() {
    net::Data data;
    data.secret = {Network::joinNonce, 99};
    data.sequence = 1'000'000;
    return {
        net::encode({2, net::Refuse{2, 0}}),
        net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1, 77}}),
        net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1, Network::joinNonce}}),
        net::encode({net::netVersion, net::Goodbye{{Network::joinNonce, 0}, net::GoodbyeReason::desync, 0, 0}}),
        net::encode({net::netVersion, net::Goodbye{{77, Network::hostNonce}, net::GoodbyeReason::closed, 0, 0}}),
        net::encode({net::netVersion, data}),
        net::encode({net::netVersion + 1, net::Hello{77}}),
        net::encode({net::netVersion, net::Welcome{{Network::joinNonce, 99}}}),
    };
}

TEST(PeerLink, NoStrangerCanTakeOrEndASession) {
    Network network;
    // Waiting: a host answers a call, forged or not, but takes none that
    // never heard its answer.
    net::PeerLink waiting(net::Role::host, 5, [](auto) {}, network.now);
    for (const Bytes& packet : StrangersPackets()) EXPECT_FALSE(waiting.received(packet, network.now));
    EXPECT_FALSE(waiting.received(net::encode({net::netVersion, net::Hello{77}}), network.now));
    EXPECT_FALSE(waiting.connected());
    EXPECT_FALSE(waiting.end().has_value());

    // Running: the strangers' packets all along the match change nothing.
    TypeAMatch(network);
    for (int i = 0; i < 50; ++i) {
        network.Step(100 * ms);
        for (const Bytes& packet : StrangersPackets()) {
            network.host().received(packet, network.now);
            network.join().received(packet, network.now);
        }
    }
    EXPECT_FALSE(network.host().end().has_value());
    EXPECT_FALSE(network.join().end().has_value());
    EXPECT_EQ(network.sides[0].fed, network.sides[1].fed);
    EXPECT_EQ(network.sides[0].fed.size(), 82u);
}

TEST(PeerLink, APeerWhosePacketsAreAllRefusedEndsTheMatchSayingSo) {
    Network network;
    network.Step(1000 * ms);
    network.cut = true;
    // The peer's packets come on, every one with a clock gone back.
    net::Data data;
    data.secret = {Network::joinNonce, Network::hostNonce};
    data.started = true;
    data.inputDelayMs = static_cast<std::uint16_t>(network.host().lockstep()->inputDelay() / ms);
    for (std::uint32_t i = 0; i < 520 && !network.host().end(); ++i) {
        data.sequence = 1'000'000 + i;
        network.host().received(net::encode({net::netVersion, data}), network.now);
        network.Step(10 * ms);
    }
    EXPECT_EQ(network.host().end(), net::EndReason::peerRefused);
    EXPECT_GT(network.host().refusedInARow(), 450u);
    network.Step(100 * ms);
    EXPECT_EQ(network.join().end(), net::EndReason::peerSilent);
}

TEST(PeerLink, SilenceGoodbyeAndDesyncEndTheSession) {
    {
        Network network;
        network.Step(1000 * ms);
        network.cut = true;
        network.Step(net::PeerLink::silenceLimit - 100 * ms);
        EXPECT_FALSE(network.host().end().has_value());
        network.Step(200 * ms);
        EXPECT_EQ(network.host().end(), net::EndReason::peerSilent);
        EXPECT_EQ(network.join().end(), net::EndReason::peerSilent);
    }
    {
        Network network;
        TypeAMatch(network);
        // Between two keys, the last one typed long enough ago to have arrived.
        network.Step(1040 * ms);
        const Nanoseconds lastHorizon = network.host().lockstep()->localHorizon();
        network.host().leave(net::GoodbyeReason::closed);
        network.sides[0].link = std::make_unique<net::PeerLink>(net::Role::host, 1, [](auto) {}, network.now);
        network.Step(1000 * ms);
        EXPECT_TRUE(network.join().peerFinished());
        // As far as the host's program ran, though its last data did not say so.
        EXPECT_EQ(network.join().lockstep()->peerHorizon(), lastHorizon);
        EXPECT_FALSE(network.join().end().has_value());  // the host side decides when it has run out
    }
    {
        Network network;
        network.Step(1000 * ms);
        network.sides[1].skew = 1;
        network.Step(200 * ms);
        EXPECT_EQ(network.host().end(), net::EndReason::desync);
        EXPECT_EQ(network.join().end(), net::EndReason::desync);
    }
}

// A call nobody answers gives up; a host waits for its caller as long as it takes.
TEST(PeerLink, ACallNobodyAnswersGivesUp) {
    Network network;
    network.cut = true;
    network.Step(net::PeerLink::callLimit - 100 * ms);
    EXPECT_FALSE(network.join().end().has_value());
    network.Step(200 * ms);
    EXPECT_EQ(network.join().end(), net::EndReason::noAnswer);
    network.Step(net::PeerLink::callLimit);
    EXPECT_FALSE(network.host().end().has_value());
    // Once answered, a call is over: a slow match never gives up that way.
    Network answered;
    answered.Step(net::PeerLink::callLimit + 1000 * ms);
    EXPECT_FALSE(answered.join().end().has_value());
}

}  // namespace
