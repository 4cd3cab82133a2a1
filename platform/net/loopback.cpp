// The loopback network: its ends, its ways and the turns of its actors.
#include "platform/net/loopback.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <thread>

namespace platform::net {

namespace {

// The network whose actor runs on this thread, and which one it is.
thread_local const LoopbackNetwork* actorNetwork = nullptr;
// Means something only while actorNetwork points at the network in question; wait() checks that
// first.
thread_local std::size_t actorIndex = 0;

constexpr Nanoseconds never = std::numeric_limits<Nanoseconds>::max();

int index(Role end) { return end == Role::host ? 0 : 1; }
Role other(Role end) { return end == Role::host ? Role::join : Role::host; }

}  // namespace

// One end's state, guarded by the network's mutex. A datagram stays in `flying`, in no order of
// time, until arrive() finds it due.
struct LoopbackNetwork::End {
    Role role;
    std::vector<Datagram> flying;
    std::deque<Datagram> buffer;  // arrived, not yet read
    // Whom it hears only (the joiner's, from the start: the host), and whom
    // it answers until then.
    std::optional<Sender> tiedTo;
    std::optional<Sender> lastSender;
};

// A thin handle that holds references, so the network must outlive it. Handles opened for the same
// role share one End, and with it one buffer.
class LoopbackNetwork::EndDatagrams final : public Datagrams {
public:
    EndDatagrams(LoopbackNetwork& on, End& end) : network(on), self(end) {}
    void send(std::span<const std::uint8_t> bytes) override { network.send(self.role, bytes); }
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override {
        return network.receive(self, timeout);
    }
    void tieToLastSender() override {
        const std::lock_guard held(network.mutex);
        if (self.lastSender) self.tiedTo = self.lastSender;
    }

private:
    LoopbackNetwork& network;
    End& self;
};

LoopbackNetwork::LoopbackNetwork(std::uint32_t seed) : random(seed) {
    for (const Role role : {Role::host, Role::join}) ends[index(role)] = std::make_unique<End>(End{role, {}, {}, {}, {}});
    ends[index(Role::join)]->tiedTo = Sender::peer;
}

LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<Datagrams> LoopbackNetwork::open(Role end) {
    return std::make_unique<EndDatagrams>(*this, *ends[index(end)]);
}

void LoopbackNetwork::conditions(Role towards, const WayConditions& way) {
    const std::lock_guard held(mutex);
    // Datagrams already flying keep the arrival time they were given; only later sends meet the
    // new conditions.
    ways[index(towards)] = way;
}

void LoopbackNetwork::inject(Role to, std::span<const std::uint8_t> bytes, Sender from) {
    const std::lock_guard held(mutex);
    // Due at once, but still subject to the end's tie and buffer limit in arrive().
    ends[index(to)]->flying.push_back({clock, ++sent, from, {bytes.begin(), bytes.end()}});
}

void LoopbackNetwork::tap(std::function<void(Role, std::span<const std::uint8_t>)> listener) {
    const std::lock_guard held(mutex);
    listeners.push_back(std::move(listener));
}

Nanoseconds LoopbackNetwork::now() const {
    const std::lock_guard held(mutex);
    return clock;
}

void LoopbackNetwork::send(Role from, std::span<const std::uint8_t> bytes) {
    // Listeners may inject: they hear outside the lock, on the sender's turn.
    for (const auto& listener : listeners) listener(from, bytes);
    const std::lock_guard held(mutex);
    const End& end = *ends[index(from)];
    // A host with nobody tied answers the last sender; a stranger's answer is lost to us.
    if (end.tiedTo.value_or(end.lastSender.value_or(Sender::stranger)) != Sender::peer) return;
    deliver(other(from), bytes, Sender::peer, clock);
}

// The caller holds the mutex. The order of the random draws is part of what makes a run
// repeatable: an added or skipped draw shifts all later ones. A cut way draws nothing.
void LoopbackNetwork::deliver(Role to, std::span<const std::uint8_t> bytes, Sender from, Nanoseconds at) {
    const WayConditions& way = ways[index(to)];
    const auto percent = [this] { return static_cast<int>(random() % 100); };
    const auto spread = [&] {
        // A jitter of 5 draws 0 to 10 and takes 5 off, giving -5 to 5.
        return way.jitter > 0 ? static_cast<Nanoseconds>(random() % static_cast<std::uint64_t>(2 * way.jitter + 1)) - way.jitter
                              : 0;
    };
    if (way.cut || percent() < way.lossPercent) return;
    std::vector<Datagram>& flying = ends[index(to)]->flying;
    // A delay of 2 with a spread of -5 would arrive before it was sent, so the sum stops at 0.
    const Nanoseconds arrival = at + std::max<Nanoseconds>(way.delay + spread(), 0);
    flying.push_back({arrival, ++sent, from, {bytes.begin(), bytes.end()}});
    if (percent() < way.duplicatePercent) {
        // The absolute value keeps the copy from arriving before the original, and its higher
        // order number puts it second when the times are equal.
        flying.push_back({arrival + std::abs(spread()), ++sent, from, {bytes.begin(), bytes.end()}});
    }
}

void LoopbackNetwork::arrive(End& end) {
    std::vector<Datagram>& flying = end.flying;
    const auto due = std::stable_partition(flying.begin(), flying.end(), [this](const Datagram& d) { return d.at <= clock; });
    // std::sort does not keep equal elements in place, so the send order settles equal times.
    std::sort(flying.begin(), due, [](const Datagram& a, const Datagram& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (auto it = flying.begin(); it != due; ++it) {
        // A datagram skipped here is lost, since the erase below removes the whole due range. The
        // tie is tested on arrival, so what was buffered before the tie can still be read.
        if (end.tiedTo && it->from != *end.tiedTo) continue;
        if (limit > 0 && end.buffer.size() >= limit) continue;
        end.buffer.push_back(std::move(*it));
    }
    flying.erase(flying.begin(), due);
}

std::optional<std::vector<std::uint8_t>> LoopbackNetwork::receive(End& end, Nanoseconds timeout) {
    std::unique_lock held(mutex);
    arrive(end);
    if (end.buffer.empty() && timeout > 0) {
        wait(held, clock + timeout, &end);
        // The wait moved the clock, so datagrams that were flying before may be due now.
        arrive(end);
    }
    if (end.buffer.empty()) return std::nullopt;
    Datagram first = std::move(end.buffer.front());
    end.buffer.pop_front();
    // Set on reading, not on arrival, so that tieToLastSender() ties to the sender of a datagram
    // the session has seen.
    end.lastSender = first.from;
    return std::move(first.bytes);
}

void LoopbackNetwork::sleepFor(Nanoseconds span) {
    std::unique_lock held(mutex);
    wait(held, clock + span, nullptr);
}

// With the clock at 10, a wait until 30 and datagrams due at 18 and 25, a listening actor wakes at
// 18. A datagram already in the buffer wakes it at once.
Nanoseconds LoopbackNetwork::wakeOf(const Actor& actor) const {
    Nanoseconds at = actor.wakeAt;
    if (actor.listening) {
        if (!actor.listening->buffer.empty()) return clock;
        for (const Datagram& d : actor.listening->flying) at = std::min(at, d.at);
    }
    return at;
}

void LoopbackNetwork::wait(std::unique_lock<std::mutex>& held, Nanoseconds until, const End* listening) {
    if (actorNetwork != this) {
        // Not one of the actors (a test driving one side itself): the clock
        // simply moves on to the wake.
        clock = std::max(clock, wakeOf(Actor{until, listening, false}));
        return;
    }
    const std::size_t me = actorIndex;
    actors[me].wakeAt = until;
    actors[me].listening = listening;
    passTurn();
    // Waiting releases the mutex, which lets the next actor run. passTurn() may have picked this
    // same actor again; then the condition already holds and it goes straight on.
    turns.wait(held, [&] { return turn == me; });
    actors[me].listening = nullptr;
}

void LoopbackNetwork::passTurn() {
    std::size_t next = nobody;
    Nanoseconds earliest = never;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        if (actors[i].done) continue;
        const Nanoseconds at = wakeOf(actors[i]);
        // The strict comparison gives a tie to the lowest index, so the order of turns does not
        // depend on thread scheduling.
        if (next == nobody || at < earliest) {
            next = i;
            earliest = at;
        }
    }
    // A wake time can lie in the past, as for a datagram already due; the clock must not go back
    // to it.
    if (next != nobody) clock = std::max(clock, earliest);
    turn = next;
    turns.notify_all();
}

void LoopbackNetwork::run(const std::vector<std::function<void()>>& bodies) {
    std::exception_ptr failure;
    {
        const std::lock_guard held(mutex);
        // All actors wake at the present clock, so the first turn goes to the first body.
        actors.assign(bodies.size(), Actor{clock, nullptr, false});
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        threads.emplace_back([&, i] {
            actorNetwork = this;
            actorIndex = i;
            {
                std::unique_lock held(mutex);
                // Threads start in whatever order the system likes, so each one is held here until
                // its turn comes.
                turns.wait(held, [&] { return turn == i; });
            }
            try {
                bodies[i]();
            } catch (...) {
                const std::lock_guard held(mutex);
                // Only the first exception is kept. The actor still marks itself done and passes
                // the turn below; without that the others would wait forever and the joins would
                // not return.
                if (!failure) failure = std::current_exception();
            }
            const std::lock_guard held(mutex);
            actors[i].done = true;
            passTurn();
        });
    }
    {
        const std::lock_guard held(mutex);
        passTurn();
    }
    for (std::thread& thread : threads) thread.join();
    // Cleared only after the joins, since the threads use the list up to their last passTurn().
    // The exception is rethrown after this, so a failed run leaves no actors behind.
    actors.clear();
    turn = nobody;
    if (failure) std::rethrow_exception(failure);
}

OpenedWay LoopbackTransport::open(const NetOptions& options, std::string&) const {
    return {network.open(options.role), options.role == Role::host ? "Waiting on the loopback" : "Calling on the loopback", 0};
}

}  // namespace platform::net
