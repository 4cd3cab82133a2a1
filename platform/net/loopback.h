// A network inside one process, on a virtual clock: the two ends of a
// session (Datagrams, as a UDP socket or a data channel gives them), each way
// with its own delay, jitter, loss, duplication or cut, and a receive buffer
// that overflows as a kernel's does. Network scenarios run on it in
// milliseconds, and exactly: the same seed and the same actors give the same
// run.
//
// Each actor (a side of a session, a stand-in, a forger) runs on a thread of
// its own, by turns: one at a time, and the clock moves only while every
// actor waits (in Datagrams::receive or sleepFor), straight to the earliest
// moment one of them wakes. A session reads that clock through its
// Surroundings (platform/net/net_play.h). How to write a scenario test with
// it: docs/testing.md.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "platform/net/peer_link.h"
#include "platform/net/transport.h"

namespace platform::net {

// How one way treats what is sent along it.
struct WayConditions {
    Nanoseconds delay = 0;
    // Each datagram's delay is off by up to this, either way: a later one may overtake.
    Nanoseconds jitter = 0;
    int lossPercent = 0;
    // A copy comes too, up to a jitter later.
    int duplicatePercent = 0;
    // Nothing gets through (a partition, a machine gone).
    bool cut = false;
};

// Where a datagram comes from: an end's peer, or a stranger's address of its own.
enum class Sender { peer, stranger };

class LoopbackNetwork {
public:
    explicit LoopbackNetwork(std::uint32_t seed);
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    // The datagrams of end `end`. The host's answers whoever sent last, as a
    // listening socket does, until the session ties it to its peer; the
    // joiner's hears only the host.
    std::unique_ptr<Datagrams> open(Role end);
    // The way towards `end`.
    void conditions(Role towards, const WayConditions& way);
    // Datagrams that arrived but were not read yet, at most, per end (0: no
    // bound); more are dropped, as by a kernel's receive buffer.
    void bufferLimit(std::size_t datagrams) { limit = datagrams; }
    // A datagram before `to` now, from its peer's address (forged) or a
    // stranger's, sent from beside it: the way's conditions do not touch it.
    void inject(Role to, std::span<const std::uint8_t> bytes, Sender from);
    // Hears every datagram an end sends, before the way treats it.
    void tap(std::function<void(Role from, std::span<const std::uint8_t> bytes)> listener);

    Nanoseconds now() const;
    // For an actor: the clock runs `span` on while it does nothing (a stopped
    // program, a stand-in's pause).
    void sleepFor(Nanoseconds span);
    // Runs each actor on a thread of its own, by turns, until all have
    // returned; then rethrows the first exception one threw.
    void run(const std::vector<std::function<void()>>& actors);

private:
    struct Datagram {
        Nanoseconds at;
        std::uint64_t order;
        Sender from;
        std::vector<std::uint8_t> bytes;
    };
    struct End;
    class EndDatagrams;
    struct Actor {
        Nanoseconds wakeAt = 0;
        const End* listening = nullptr;
        bool done = false;
    };

    void send(Role from, std::span<const std::uint8_t> bytes);
    void deliver(Role to, std::span<const std::uint8_t> bytes, Sender from, Nanoseconds at);
    std::optional<std::vector<std::uint8_t>> receive(End& end, Nanoseconds timeout);
    // Moves what has arrived by now into the end's buffer.
    void arrive(End& end);
    // The calling actor waits until `until` or a datagram for `listening`.
    void wait(std::unique_lock<std::mutex>& held, Nanoseconds until, const End* listening);
    // Hands the turn to the actor that wakes first, moving the clock there.
    void passTurn();
    Nanoseconds wakeOf(const Actor& actor) const;

    mutable std::mutex mutex;
    std::condition_variable turns;
    Nanoseconds clock = 0;
    std::mt19937 random;
    std::uint64_t sent = 0;
    std::size_t limit = 0;
    std::unique_ptr<End> ends[2];
    WayConditions ways[2];
    std::vector<std::function<void(Role, std::span<const std::uint8_t>)>> listeners;
    std::vector<Actor> actors;
    static constexpr std::size_t nobody = ~std::size_t{0};
    std::size_t turn = nobody;
};

// The loopback behind the transport seam: open() hands out the end of the
// options' role.
class LoopbackTransport final : public Transport {
public:
    explicit LoopbackTransport(LoopbackNetwork& on) : network(on) {}
    OpenedWay open(const NetOptions& options, std::string& whyNot) const override;

private:
    LoopbackNetwork& network;
};

}  // namespace platform::net
