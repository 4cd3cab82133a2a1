// Two sessions (NetPlay) against each other over a loopback network, each
// beside a program of its own, all on the loopback's virtual clock: a
// network scenario of minutes plays in milliseconds, the same every run.
//
// A side's program is a clock that the session runs in whole ms at the pace
// of real (virtual) time, as the runner's does, typing its keys at their
// times; its page is a checksum of the keys fed to it, so two sides whose
// keys differ draw differently. It quits (saying goodbye) when its clock
// reaches `quitsAt`; it may be stopped for a while as a process is, or die
// without a word.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/key_timeline.h"
#include "platform/net/loopback.h"
#include "platform/net/net_play.h"

namespace scenario {

namespace net = platform::net;
using platform::Keystroke;
using platform::Nanoseconds;

constexpr Nanoseconds ms = platform::nsPerMs;
constexpr Nanoseconds seconds = platform::nsPerSecond;

struct FedKey {
    Nanoseconds at;
    std::uint8_t code, scanCode;
    bool operator==(const FedKey&) const = default;
};

class Side final : public net::Surroundings {
public:
    Side(net::LoopbackNetwork& network, net::Role role);

    // The script: keys typed at program times (in any order), and when the program quits.
    std::vector<std::pair<Nanoseconds, Keystroke>> typing;
    Nanoseconds quitsAt = 8 * seconds;
    // The program starts at this real time.
    Nanoseconds startsAt = 0;
    // At this real time the process is stopped for `stoppedFor`.
    std::optional<Nanoseconds> stoppedAt;
    Nanoseconds stoppedFor = 0;
    // At this real time the machine dies: nothing it sends gets through.
    std::optional<Nanoseconds> diesAt;
    // Added to every page: a program that draws otherwise.
    std::uint8_t skew = 0;

    // The actor: meets the peer, plays, and leaves.
    void play();

    // What it saw.
    std::vector<FedKey> fed;
    std::optional<net::EndReason> end;
    std::string endText, summary;
    Nanoseconds clock = 0;
    Nanoseconds startedAt = 0, endedAt = 0;  // real time
    Nanoseconds longestHold = 0;             // the program held past its pace by the peer

    Nanoseconds realTime() const override { return network.now(); }
    Nanoseconds programClock() const override { return clock; }
    platform::Picture visiblePage() const override { return {page.data(), static_cast<int>(page.size()), 1}; }

private:
    void runProgram(net::NetPlay& session);
    void stopIfDue();

    net::LoopbackNetwork& network;
    net::Role role;
    platform::KeyTimeline keys;
    std::array<std::uint8_t, 8> page{};
};

// Both sides on one network, and what else acts on it.
struct Match {
    explicit Match(std::uint32_t seed = 1) : network(seed) {}
    void conditions(const net::WayConditions& both) {
        network.conditions(net::Role::host, both);
        network.conditions(net::Role::join, both);
    }
    // Plays both sides (null: that side sits out, for a stand-in) and the others to their end.
    void run();

    net::LoopbackNetwork network;
    std::unique_ptr<Side> host = std::make_unique<Side>(network, net::Role::host);
    std::unique_ptr<Side> join = std::make_unique<Side>(network, net::Role::join);
    std::vector<std::function<void()>> others;
};

// Each player's keys on its own side, a few of the other's (dropped), prompt
// keys from both at once.
void TypeAMatch(Match& match);

}  // namespace scenario
