// The merged key timeline: whose keys count, when they are fed, and the
// peer's promises that keep both machines on one timeline.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/net/lockstep.h"

namespace {

namespace net = platform::net;
using net::Player;
using platform::Keystroke;
using platform::Nanoseconds;

constexpr Nanoseconds ms = platform::nsPerMs;

TEST(Lockstep, EachSteeringKeyBelongsToItsPlayer) {
    struct Case {
        Keystroke key;
        std::optional<Player> player;
    };
    const std::vector<Case> cases = {
        {{'a', 0}, Player::one}, {{'A', 0}, Player::one}, {{'d', 0}, Player::one}, {{'D', 0}, Player::one},
        {{0, 65}, Player::one},  {{0, 68}, Player::one},  // F7, F10
        {{'4', 0}, Player::two}, {{'6', 0}, Player::two}, {{'K', 0}, Player::two}, {{'M', 0}, Player::two},
        {{0, 75}, Player::two},  {{0, 77}, Player::two},  // cursor left, right
        {{'k', 0}, std::nullopt}, {{'m', 0}, std::nullopt}, {{13, 0}, std::nullopt}, {{' ', 0}, std::nullopt},
        {{'q', 0}, std::nullopt}, {{0, 72}, std::nullopt}, {{'+', 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(net::steeredBy(c.key), c.player) << int(c.key.code) << int(c.key.scanCode);
}

TEST(Lockstep, InputDelayCoversHalfTheRoundTripAndMore) {
    const std::vector<std::pair<Nanoseconds, Nanoseconds>> cases = {
        {0, 50 * ms}, {10 * ms, 50 * ms}, {50 * ms, 65 * ms}, {100 * ms, 90 * ms},
        {140 * ms, 110 * ms}, {101 * ms, 91 * ms}, {2000 * ms, 250 * ms},
    };
    for (const auto& [roundTrip, delay] : cases) EXPECT_EQ(net::inputDelayFor(roundTrip), delay) << roundTrip;
}

TEST(Lockstep, LocalKeysAreStampedAheadAndTheOtherPlayersDropped) {
    net::Lockstep host(Player::one, 60 * ms);
    EXPECT_TRUE(host.typeLocal({'a', 0}, 10 * ms));
    EXPECT_FALSE(host.typeLocal({0, 75}, 11 * ms));  // player 2's cursor left, typed at the host
    EXPECT_TRUE(host.typeLocal({13, 0}, 12 * ms));    // a prompt key counts from either side
    EXPECT_EQ(host.localKeyCount(), 2u);
    const auto sent = host.unacknowledgedKeys(8);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at, 70 * ms);
    EXPECT_EQ(sent[1].at, 72 * ms);
    EXPECT_EQ(host.localHorizon(), 72 * ms);
    // The clock never sets the horizon back.
    host.localClockAt(5 * ms);
    EXPECT_EQ(host.localHorizon(), 72 * ms);
    EXPECT_TRUE(host.peerHolds(1));
    EXPECT_EQ(host.unacknowledgedKeys(8).size(), 1u);
    EXPECT_FALSE(host.peerHolds(0));  // taken back
    EXPECT_FALSE(host.peerHolds(3));  // more than sent
}

TEST(Lockstep, KeysAreFedInTimeOrderOnlyWhenBothSidesAreKnown) {
    net::Lockstep join(Player::two, 50 * ms);
    join.typeLocal({'6', 0}, 30 * ms);  // at 80 ms
    EXPECT_EQ(join.knownUntil(), 50 * ms);  // no side stamps a key before the delay
    const std::vector<net::TimedKey> hostKeys = {{60 * ms, {'a', 0}}, {80 * ms, {'d', 0}}};
    ASSERT_TRUE(join.acceptPeer(0, hostKeys, 2, 100 * ms));
    EXPECT_EQ(join.knownUntil(), 80 * ms);  // our own horizon now binds
    join.localClockAt(60 * ms);
    EXPECT_EQ(join.knownUntil(), 100 * ms);
    EXPECT_FALSE(join.takeDue(59 * ms).has_value());
    EXPECT_EQ(join.takeDue(60 * ms)->code, 'a');
    EXPECT_FALSE(join.takeDue(79 * ms).has_value());
    // Both at 80 ms: player 1's first, on both machines.
    EXPECT_EQ(join.takeDue(80 * ms)->code, 'd');
    EXPECT_EQ(join.takeDue(80 * ms)->code, '6');
    EXPECT_FALSE(join.nextKey().has_value());
}

TEST(Lockstep, EachSideGivesNoMoreKeysThanAPersonTypes) {
    constexpr std::size_t most = net::Lockstep::mostKeysPerSecond;
    // A peer at the most a person types, second after second, is heard.
    net::Lockstep host(Player::one, 50 * ms);
    std::vector<net::TimedKey> keys;
    for (std::size_t i = 0; i < 3 * most; ++i) keys.push_back({100 * ms + static_cast<Nanoseconds>(i) * (1000 * ms / static_cast<Nanoseconds>(most)),
                                                               {'4', 0}});
    for (std::size_t first = 0; first < keys.size(); first += 30) {
        const std::size_t count = std::min<std::size_t>(30, keys.size() - first);
        EXPECT_TRUE(host.acceptPeer(static_cast<std::uint32_t>(first), std::span(keys).subspan(first, count),
                                    static_cast<std::uint32_t>(first + count), keys[first + count - 1].at));
    }
    // Keys typed here faster than that are dropped, however the clock stands.
    net::Lockstep join(Player::two, 50 * ms);
    std::size_t typed = 0;
    for (int i = 0; i < 200; ++i) typed += join.typeLocal({'4', 0}, 10 * ms) ? 1 : 0;
    EXPECT_EQ(typed, most);
    EXPECT_TRUE(join.typeLocal({'4', 0}, 1060 * ms));
}

TEST(Lockstep, ThePeerMustKeepItsPromises) {
    const auto primed = [] {
        net::Lockstep host(Player::one, 50 * ms);
        const std::vector<net::TimedKey> keys = {{60 * ms, {'4', 0}}};
        EXPECT_TRUE(host.acceptPeer(0, keys, 1, 100 * ms));
        return host;
    };
    struct Case {
        const char* what;
        std::uint32_t first;
        std::vector<net::TimedKey> keys;
        std::uint32_t keyCount;
        Nanoseconds horizon;
    };
    const std::vector<Case> broken = {
        {"a gap in the stream", 2, {{120 * ms, {'4', 0}}}, 3, 150 * ms},
        {"a key before its horizon", 1, {{99 * ms, {'4', 0}}}, 2, 150 * ms},
        {"a key that steers our rider", 1, {{120 * ms, {'a', 0}}}, 2, 150 * ms},
        {"a key no keyboard makes", 1, {{120 * ms, {0, 0}}}, 2, 150 * ms},
        {"the horizon taken back", 1, {}, 1, 90 * ms},
        {"keys taken back", 0, {}, 0, 150 * ms},
        {"more keys than announced", 1, {{120 * ms, {'4', 0}}}, 1, 150 * ms},
        {"a flood", 1, std::vector<net::TimedKey>(net::Lockstep::maxPendingKeys, {120 * ms, {'4', 0}}),
         1 + static_cast<std::uint32_t>(net::Lockstep::maxPendingKeys), 150 * ms},
        {"keys faster than a person types", 1,
         std::vector<net::TimedKey>(net::Lockstep::mostKeysPerSecond, {1050 * ms, {'4', 0}}),
         1 + static_cast<std::uint32_t>(net::Lockstep::mostKeysPerSecond), 1100 * ms},
    };
    for (const Case& c : broken) {
        net::Lockstep host = primed();
        EXPECT_FALSE(host.acceptPeer(c.first, c.keys, c.keyCount, c.horizon)) << c.what;
        EXPECT_EQ(host.peerKeysReceived(), 1u) << c.what;
        EXPECT_EQ(host.peerHorizon(), 100 * ms) << c.what;
    }
    // Resent keys are no news; a horizon that waits for missing keys is not yet used.
    net::Lockstep host = primed();
    const std::vector<net::TimedKey> again = {{60 * ms, {'4', 0}}, {110 * ms, {'6', 0}}};
    EXPECT_TRUE(host.acceptPeer(0, again, 3, 200 * ms));
    EXPECT_EQ(host.peerKeysReceived(), 2u);
    EXPECT_EQ(host.peerHorizon(), 100 * ms);
    // Leaving: once all its keys are here, the peer is finished, and what is
    // known reaches the horizon its goodbye brought, beyond any its data told.
    EXPECT_FALSE(host.acceptPeerLeft(1, 300 * ms));
    EXPECT_FALSE(host.acceptPeerLeft(3, 90 * ms));
    EXPECT_TRUE(host.acceptPeerLeft(3, 300 * ms));
    EXPECT_FALSE(host.acceptPeerLeft(3, 400 * ms));
    EXPECT_FALSE(host.peerFinished());
    EXPECT_EQ(host.peerHorizon(), 100 * ms);
    // The goodbye overtook the last key, and a key past the goodbye's horizon breaks it.
    EXPECT_FALSE(host.acceptPeer(2, std::vector<net::TimedKey>{{310 * ms, {'6', 0}}}, 3, 200 * ms));
    const std::vector<net::TimedKey> last = {{120 * ms, {'6', 0}}};
    EXPECT_TRUE(host.acceptPeer(2, last, 3, 200 * ms));
    EXPECT_TRUE(host.peerFinished());
    EXPECT_EQ(host.peerHorizon(), 300 * ms);
    // Late data and copies of the goodbye change nothing.
    EXPECT_TRUE(host.acceptPeer(2, last, 3, 150 * ms));
    EXPECT_TRUE(host.acceptPeerLeft(3, 300 * ms));
    EXPECT_EQ(host.peerHorizon(), 300 * ms);
}

}  // namespace
