// Lockstep on the key timeline: both machines run the same program, which is
// deterministic given the keystrokes and the virtual times at which they
// enter the keyboard buffer. Each side stamps its own keystrokes an input
// delay ahead of its clock, sends them, and promises a horizon: no key of
// its own will be stamped earlier. A side may run its clock only while both
// sides' keys are known, and then both feed the same keys at the same times.
//
// No sockets and no real time here: the session feeds this what arrived.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/machine/host.h"
#include "platform/net/wire.h"

namespace platform::net {

// Player 1 sits at the hosting machine, player 2 at the joining one.
enum class Player { one = 1, two = 2 };

// The player whose rider a keystroke steers, if any, as the steering table
// (platform/machine/key_codes.h) says.
std::optional<Player> steeredBy(Keystroke key);

// The input delay for a measured round trip: half of it for the way over,
// plus room for jitter, a lost packet and the send interval; whole ms,
// within 50..250 ms.
Nanoseconds inputDelayFor(Nanoseconds roundTrip);

class Lockstep {
public:
    // Peer keys known but not yet fed, at most; more is a flood.
    static constexpr std::size_t maxPendingKeys = 1024;
    // Keys one player may give in any second of the program's time: more
    // than a person types (a PC's key repeat gives 30 a second). More from
    // the peer is a flood; more typed here is dropped.
    static constexpr std::size_t mostKeysPerSecond = 40;

    Lockstep(Player local, Nanoseconds inputDelay);

    Player localPlayer() const { return local; }
    Nanoseconds inputDelay() const { return delay; }

    // A keystroke typed here while the clock reads `now`. Keys that steer
    // the other player are dropped (false), as are keys beyond the queue
    // or faster than mostKeysPerSecond.
    bool typeLocal(Keystroke key, Nanoseconds now);
    // The local clock reached `now`: the local horizon follows it.
    void localClockAt(Nanoseconds now);

    // What the peer needs: the local horizon, the count of local keys it
    // covers, and the keys the peer has not acknowledged.
    Nanoseconds localHorizon() const { return horizon; }
    std::uint32_t localKeyCount() const { return localCount; }
    // The stamp of the last key typed here (0 before the first).
    Nanoseconds lastLocalKeyAt() const { return lastLocalStamp; }
    std::uint32_t firstUnacknowledged() const { return localCount - static_cast<std::uint32_t>(unacknowledged.size()); }
    // The first `most` of them, the oldest first.
    std::vector<TimedKey> unacknowledgedKeys(std::size_t most) const;
    // The peer holds our first `count` keys; false when it claims more
    // than we sent or takes an acknowledgement back.
    bool peerHolds(std::uint32_t count);

    // Keys of the peer's stream from index `first`, then its horizon, which
    // holds once its first `keyCount` keys are here. False, changing
    // nothing, when they break the peer's promises: a gap, times going
    // backwards or before its horizon, a key that steers our rider, a
    // horizon taken back, or a flood (too many waiting, or too fast).
    bool acceptPeer(std::uint32_t first, std::span<const TimedKey> keys, std::uint32_t keyCount,
                    Nanoseconds peerHorizon);
    // The peer left after `keyCount` keys, with `peerHorizon` its last
    // horizon: nothing more will come. Once its keys are all here, what is
    // known reaches that horizon, so that this side's program runs as far as
    // the peer's did. False when the count or the horizon is taken back.
    bool acceptPeerLeft(std::uint32_t keyCount, Nanoseconds peerHorizon);
    // The peer said it left (its keys may still be on the way).
    bool peerHasLeft() const { return peerLeft; }
    // The peer left and all its keys are here.
    bool peerFinished() const { return peerLeft && peerReceived >= peerAnnounced; }
    std::uint32_t peerKeysReceived() const { return peerReceived; }
    Nanoseconds peerHorizon() const { return peerKnownUntil; }

    // Every key stamped before this is known here.
    Nanoseconds knownUntil() const;
    // The earliest key not yet fed, if it is known.
    std::optional<TimedKey> nextKey() const;
    // Takes the next key of the timeline if it is due at `now`; `now` must
    // be before knownUntil(). At equal times player 1's key goes first.
    std::optional<Keystroke> takeDue(Nanoseconds now);

private:
    std::deque<TimedKey>& queueOf(Player player) { return player == local ? localPending : peerPending; }
    const std::deque<TimedKey>& queueOf(Player player) const { return player == local ? localPending : peerPending; }
    std::optional<Player> nextPlayer() const;
    void reachFinalHorizon();

    Player local;
    Player peer;
    Nanoseconds delay;
    Nanoseconds horizon = 0;
    std::uint32_t localCount = 0;
    Nanoseconds lastLocalStamp = 0;
    std::deque<TimedKey> unacknowledged;  // our keys the peer may still lack
    std::deque<TimedKey> localPending;    // our keys not yet fed
    std::uint32_t peerReceived = 0;
    std::uint32_t peerAnnounced = 0;  // keys the peer said it sent
    Nanoseconds peerKnownUntil = 0;
    Nanoseconds lastPeerKeyAt = 0;
    bool peerLeft = false;
    Nanoseconds peerFinalHorizon = 0;
    std::deque<TimedKey> peerPending;
    // Stamps of each side's last mostKeysPerSecond keys.
    std::deque<Nanoseconds> recentLocal;
    std::deque<Nanoseconds> recentPeer;
};

}  // namespace platform::net
