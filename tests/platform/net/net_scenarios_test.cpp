// Network scenarios between two whole sessions on the loopback network, on
// its virtual clock: matches over good and bad ways, and the faults that end
// one, each with what both sides must see and say.
#include <gtest/gtest.h>

#include <regex>

#include "net_scenario.h"
#include "stand_ins.h"

namespace {

using namespace scenario;

class LoopbackClock final : public stand_in::Clock {
public:
    explicit LoopbackClock(net::LoopbackNetwork& on) : network(on) {}
    Nanoseconds now() const override { return network.now(); }
    void sleepFor(Nanoseconds span) override { network.sleepFor(span); }

private:
    net::LoopbackNetwork& network;
};

// A stand-in in the place of one side: its actor gets that side's end.
void StandIn(Match& m, net::Role end, std::function<void(net::Datagrams&, stand_in::Clock&)> act) {
    (end == net::Role::host ? m.host : m.join).reset();
    m.others.push_back([&network = m.network, end, act] {
        LoopbackClock clock(network);
        act(*network.open(end), clock);
    });
}

// From `from` to `until`, every 100 ms, `packet` before `to` as if from its peer.
void Replay(Match& m, net::Role to, const std::shared_ptr<stand_in::Bytes>& packet, Nanoseconds from,
            Nanoseconds until) {
    m.others.push_back([&network = m.network, to, packet, from, until] {
        network.sleepFor(from);
        for (; network.now() < until; network.sleepFor(100 * ms)) {
            if (!packet->empty()) network.inject(to, *packet, net::Sender::peer);
        }
    });
}

// The first datagram of `kind` that `from` sends.
template <typename Kind>
std::shared_ptr<stand_in::Bytes> Capture(Match& m, net::Role from) {
    auto captured = std::make_shared<stand_in::Bytes>();
    m.network.tap([captured, from](net::Role sender, std::span<const std::uint8_t> bytes) {
        const auto message = net::decode(bytes);
        if (sender == from && captured->empty() && message && std::holds_alternative<Kind>(message->body)) {
            captured->assign(bytes.begin(), bytes.end());
        }
    });
    return captured;
}

// `from` is stopped for 30 s at 2 s, while someone who saw its handshake
// replays the `Kind` it sent, from its address.
template <typename Kind>
void ReplayedWhileStopped(Match& m, net::Role from) {
    const bool host = from == net::Role::host;
    Replay(m, host ? net::Role::join : net::Role::host, Capture<Kind>(m, from), 2500 * ms, 30 * seconds);
    Side& stopped = host ? *m.host : *m.join;
    stopped.stoppedAt = 2 * seconds;
    stopped.stoppedFor = 30 * seconds;
}

const net::WayConditions good{.delay = 5 * ms};
const net::WayConditions bad{.delay = 50 * ms, .jitter = 20 * ms, .lossPercent = 5, .duplicatePercent = 5};

struct Case {
    const char* what;
    std::function<void(Match&)> setUp;
    // How each side's session ends (none: its program quit), and what it
    // says then (a regular expression).
    std::optional<net::EndReason> hostEnd;
    std::string hostSays;
    std::optional<net::EndReason> joinEnd;
    std::string joinSays;
    // Every side still there has ended by this real time.
    Nanoseconds endsBy;
    // The two sides fed the same keys at the same times (of a whole match, with
    // both there to the end).
    enum { sameKeys, sameMatch, apart } keys;
    // More to look at afterwards.
    std::function<void(const Match&)> check = [](const Match&) {};
};

// `text` says what `pattern` matches.
::testing::AssertionResult Says(const std::string& text, const std::string& pattern) {
    if (std::regex_search(text, std::regex(pattern))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << text << "' does not say '" << pattern << "'";
}

TEST(NetScenarios, EachPlaysOrEndsAsItShould) {
    using enum net::EndReason;
    const std::string left = "^The other player left the match\\.$";
    const std::string silent = "^The other machine has not answered for 5 seconds\\.$";
    const std::string parted = "^The two machines no longer show the same match\\.$";
    const auto typed = [](std::function<void(Match&)> more) {
        return [more](Match& m) {
            m.conditions(good);
            TypeAMatch(m);
            more(m);
        };
    };
    const std::vector<Case> cases = {
        {"a good way", typed([](Match&) {}), {}, "", {}, "", 9 * seconds, Case::sameMatch,
         [](const Match& m) {
             EXPECT_TRUE(Says(m.host->summary, "round trip 10 ms, .* input delay 50 ms, longest stall 0 ms"));
         }},
        {"100 ms round trip, 20 ms jitter, 5 % lost, 5 % twice", typed([](Match& m) { m.conditions(bad); }), {}, "", {},
         "", 9 * seconds, Case::sameMatch,
         [](const Match& m) {
             for (const Side* side : {m.host.get(), m.join.get()}) EXPECT_LT(side->longestHold, 40 * ms) << side->summary;
         }},
        {"player 2 leaves", typed([](Match& m) { m.join->quitsAt = 3 * seconds; }), peerLeft, left, {}, "",
         3300 * ms, Case::sameKeys},
        // Its last key and its goodbye are lost; someone replays the goodbye.
        {"player 2 leaves, its last key lost",
         typed([](Match& m) {
             m.join->typing.push_back({2980 * ms, {0, 75}});
             m.join->quitsAt = 3 * seconds;
             m.others.push_back([&network = m.network, join = m.join.get()] {
                 while (join->startedAt == 0) network.sleepFor(ms);
                 network.sleepFor(join->startedAt + 2960 * ms - network.now());
                 network.conditions(net::Role::host, {.cut = true});
             });
             Replay(m, net::Role::host, Capture<net::Goodbye>(m, net::Role::join), 3100 * ms, 20 * seconds);
         }),
         peerLeft, left, {}, "", 4300 * ms, Case::apart},
        {"player 2's machine dies", typed([](Match& m) { m.join->diesAt = 3 * seconds; }), peerSilent, silent, {},
         "", 8300 * ms, Case::apart,
         [](const Match& m) {
             // The match stood still those 5 s: the summary's longest stall says so.
             EXPECT_TRUE(Says(m.host->summary, "longest stall 49[0-9][0-9] ms"));
         }},
        {"player 2 stopped for 3 s comes back",
         typed([](Match& m) {
             m.join->stoppedAt = 2 * seconds;
             m.join->stoppedFor = 3 * seconds;
         }),
         {}, "", {}, "", 12 * seconds, Case::sameMatch,
         [](const Match& m) { EXPECT_GT(m.host->longestHold, 2900 * ms); }},
        {"pictures that part", typed([](Match& m) { m.join->skew = 1; }), desync, parted, desync,
         parted, 1200 * ms, Case::apart},
        {"strangers forge the peer's address",
         typed([](Match& m) {
             m.others.push_back([&network = m.network] {
                 std::mt19937 random(5);
                 for (; network.now() < 8 * seconds; network.sleepFor(50 * ms)) {
                     for (const stand_in::Bytes& packet : stand_in::StrangersPackets(random)) {
                         network.inject(net::Role::host, packet, net::Sender::peer);
                         network.inject(net::Role::join, packet, net::Sender::peer);
                     }
                 }
             });
         }),
         {}, "", {}, "", 9 * seconds, Case::sameMatch},
        {"a key flood is cut to the rate",
         typed([](Match& m) {
             for (int i = 0; i < 200; ++i) m.host->typing.push_back({5000 * ms + i * 5 * ms, {'a', 0}});
         }),
         {}, "", {}, "", 9 * seconds, Case::sameKeys,
         [](const Match& m) {
             EXPECT_EQ(m.host->fed.size(), 82u + net::Lockstep::mostKeysPerSecond);
             EXPECT_TRUE(Says(m.join->summary, " 0 malformed"));
         }},
        // Someone who sees the traffic replays the handshake from the peer's
        // address while the peer is stopped: that is no sign of its life.
        {"a replayed call while player 2 is stopped",
         typed([](Match& m) { ReplayedWhileStopped<net::Hello>(m, net::Role::join); }),
         peerSilent, silent, peerLeft, left, 32100 * ms, Case::apart,
         [](const Match& m) { EXPECT_LT(m.host->endedAt, 7100 * ms); }},
        {"a replayed welcome while player 1 is stopped",
         typed([](Match& m) { ReplayedWhileStopped<net::Welcome>(m, net::Role::host); }),
         peerLeft, left, peerSilent, silent, 32100 * ms, Case::apart,
         [](const Match& m) { EXPECT_LT(m.join->endedAt, 7100 * ms); }},
        // Stopped past the other side's silence limit, a side comes back to
        // the other's goodbye behind a backlog in its kernel's buffer (of 2.5
        // s of packets at the full rate), or, where the buffer is too small
        // even for that, to a backlog that is no life now: either way it ends
        // at once.
        {"player 2 stopped past the silence comes back",
         typed([](Match& m) {
             m.network.bufferLimit(256);
             m.join->stoppedAt = 2 * seconds;
             m.join->stoppedFor = 8 * seconds;
         }),
         peerSilent, silent, peerLeft, left, 10100 * ms, Case::apart,
         [](const Match& m) {
             EXPECT_LT(m.host->endedAt, 7100 * ms);
             // The backlog timed the stop, not the way.
             EXPECT_TRUE(Says(m.join->summary, "round trip 10 ms"));
         }},
        {"player 2 stopped past the silence comes back to a small buffer",
         typed([](Match& m) {
             m.network.bufferLimit(64);
             m.join->stoppedAt = 2 * seconds;
             m.join->stoppedFor = 8 * seconds;
         }),
         peerSilent, silent, peerSilent, silent, 10100 * ms, Case::apart},
        // It started on the backlog's round trips, the joiner never did.
        {"player 1 stopped as it meets comes back",
         [](Match& m) {
             m.conditions(good);
             m.network.bufferLimit(256);
             m.host->stoppedAt = 50 * ms;
             m.host->stoppedFor = 7 * seconds;
         },
         peerLeft, left, peerSilent, silent, 7200 * ms, Case::apart,
         [](const Match& m) { EXPECT_LT(m.join->endedAt, 5200 * ms); }},
        {"a peer that calls, then sends garbage",
         [](Match& m) { StandIn(m, net::Role::join, [](auto& way, auto& clock) { stand_in::SendGarbage(way, clock, 7 * seconds); }); },
         peerSilent, silent, {}, "", 5200 * ms, Case::apart,
         [](const Match& m) { EXPECT_TRUE(Says(m.host->summary, " 50[0-9] malformed")); }},
        {"a peer whose packets all break the rules",
         [](Match& m) { StandIn(m, net::Role::join, [](auto& way, auto& clock) { stand_in::BreakRules(way, clock, 7 * seconds); }); },
         peerRefused, "packets break the rules: 50[0-9] refused in 5 seconds, none taken\\.", {}, "", 5200 * ms,
         Case::apart},
        {"a caller of another version, then the joiner",
         [](Match& m) {
             TypeAMatch(m);
             m.others.push_back([&network = m.network] {
                 network.inject(net::Role::host, net::encode({net::netVersion + 1, net::Hello{77}}), net::Sender::stranger);
             });
             m.join->startsAt = 2 * seconds;
         },
         {}, "", {}, "", 11 * seconds, Case::sameMatch,
         [](const Match& m) {
             EXPECT_TRUE(Says(m.host->summary, ", 1 calls of another version refused"));
         }},
        {"a host of another version",
         [](Match& m) {
             StandIn(m, net::Role::host, [](auto& way, auto& clock) { stand_in::AnswerAsAnotherVersion(way, clock, 2 * seconds); });
         },
         {}, "", versionMismatch, "runs network version " + std::to_string(net::netVersion + 1) + ", this one " + std::to_string(net::netVersion) +
             ": both need the same version\\.", 200 * ms, Case::apart},
        {"a call nobody answers",
         [](Match& m) {
             StandIn(m, net::Role::host, [](auto&, auto& clock) { clock.sleepFor(25 * seconds); });
         },
         {}, "", noAnswer, "Nobody answered at loopback port [0-9]+ for 20 seconds\\.", 20200 * ms, Case::apart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match match;
        c.setUp(match);
        match.run();
        const std::tuple<const Side*, std::optional<net::EndReason>, std::string> endings[] = {
            {match.host.get(), c.hostEnd, c.hostSays}, {match.join.get(), c.joinEnd, c.joinSays}};
        for (const auto& [side, end, says] : endings) {
            if (!side) continue;
            EXPECT_EQ(side->end, end) << side->endText;
            EXPECT_TRUE(Says(side->endText, says.empty() ? "^$" : says));
            EXPECT_LT(side->endedAt, c.endsBy);
        }
        if (c.keys != Case::apart) {
            EXPECT_EQ(match.host->fed, match.join->fed);
        }
        if (c.keys == Case::sameMatch) {
            EXPECT_EQ(match.host->fed.size(), 82u);
        }
        c.check(match);
    }
}

// A scenario is a function of its seed: run again, a bad way plays the same
// match to the nanosecond, packet for packet.
TEST(NetScenarios, TheSameSeedPlaysTheSame) {
    const auto play = [](std::uint32_t seed) {
        auto match = std::make_unique<Match>(seed);
        match->conditions(bad);
        TypeAMatch(*match);
        match->join->stoppedAt = 2 * seconds;
        match->join->stoppedFor = 700 * ms;
        match->run();
        return match;
    };
    const auto first = play(7), again = play(7);
    for (const auto& [one, other] : {std::pair{first->host.get(), again->host.get()}, std::pair{first->join.get(), again->join.get()}}) {
        EXPECT_EQ(one->fed, other->fed);
        EXPECT_EQ(one->summary, other->summary);
        EXPECT_EQ(one->endedAt, other->endedAt);
        EXPECT_EQ(one->longestHold, other->longestHold);
    }
}

}  // namespace
