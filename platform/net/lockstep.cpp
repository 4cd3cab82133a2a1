// The merged key timeline of two machines and the promises that keep it the
// same on both.
#include "platform/net/lockstep.h"

#include <algorithm>

#include "platform/machine/key_codes.h"

namespace platform::net {

namespace {

// The code the steering tests look at: the character, or the second code.
std::uint8_t steeringCode(Keystroke key) { return key.code != 0 ? key.code : key.scanCode; }

// Takes a key stamped `at` into `recent` unless it is one too many for a second.
bool withinRate(std::deque<Nanoseconds>& recent, Nanoseconds at) {
    // A full window holds the last 40 stamps, so its front is the 40th key back. With 40 keys
    // taken from 0 ms on, one more at 999 ms is refused and one at 1000 ms passes. A refused key
    // leaves the window as it was.
    if (recent.size() >= Lockstep::mostKeysPerSecond && at - recent.front() < 1000 * nsPerMs) return false;
    recent.push_back(at);
    if (recent.size() > Lockstep::mostKeysPerSecond) recent.pop_front();
    return true;
}

}  // namespace

// A key outside the steering table belongs to neither player, so typeLocal() and acceptPeer() let
// it through from either side.
std::optional<Player> steeredBy(Keystroke key) {
    const SteeringKey* steering = steeringKeyOfCode(steeringCode(key));
    if (!steering) return std::nullopt;
    return steering->player == 1 ? Player::one : Player::two;
}

Nanoseconds inputDelayFor(Nanoseconds roundTrip) {
    // A round trip of 61 ms gives 30.5 + 40 = 70.5 ms, rounded up to 71. One of 10 ms gives 45,
    // raised to 50, and one of 500 ms gives 290, cut to 250.
    const Nanoseconds wanted = roundTrip / 2 + 40 * nsPerMs;
    const Nanoseconds wholeMs = (wanted + nsPerMs - 1) / nsPerMs * nsPerMs;
    return std::clamp(wholeMs, 50 * nsPerMs, 250 * nsPerMs);
}

Lockstep::Lockstep(Player localPlayer, Nanoseconds inputDelay)
    : local(localPlayer), peer(localPlayer == Player::one ? Player::two : Player::one), delay(inputDelay), horizon(inputDelay),
      // Neither side stamps a key before the delay: both may run that far at once.
      peerKnownUntil(inputDelay) {}

bool Lockstep::typeLocal(Keystroke key, Nanoseconds now) {
    if (steeredBy(key) == peer || localPending.size() >= maxPendingKeys) return false;
    // The horizon moves first, so that the stamp is at least a delay ahead of `now`. It stays
    // moved even when the rate check then drops the key.
    localClockAt(now);
    if (!withinRate(recentLocal, horizon)) return false;
    const TimedKey stamped{horizon, key};
    lastLocalStamp = horizon;
    // Each key is queued twice, because the two copies end separately: peerHolds() drops this one,
    // takeDue() the one in localPending.
    unacknowledged.push_back(stamped);
    localPending.push_back(stamped);
    ++localCount;
    return true;
}

// A clock reading older than the last must not pull the horizon back, since the peer refuses a
// horizon taken back.
void Lockstep::localClockAt(Nanoseconds now) { horizon = std::max(horizon, now + delay); }

std::vector<TimedKey> Lockstep::unacknowledgedKeys(std::size_t most) const {
    const std::size_t count = std::min(most, unacknowledged.size());
    return {unacknowledged.begin(), unacknowledged.begin() + static_cast<std::ptrdiff_t>(count)};
}

bool Lockstep::peerHolds(std::uint32_t count) {
    // With 10 keys typed and 3 unacknowledged, counts 7 to 10 pass: 7 repeats the last
    // acknowledgement and drops nothing, 9 drops two keys.
    if (count > localCount || count < firstUnacknowledged()) return false;
    while (firstUnacknowledged() < count) unacknowledged.pop_front();
    return true;
}

bool Lockstep::acceptPeer(std::uint32_t first, std::span<const TimedKey> keys, std::uint32_t keyCount,
                          Nanoseconds peerHorizon) {
    // After a goodbye, late packets may still bring the last keys.
    const bool countTakenBack = peerLeft ? keyCount > peerAnnounced : keyCount < peerAnnounced;
    if (countTakenBack || first > peerReceived || first + keys.size() > keyCount) return false;
    // Resent keys are skipped, not refused. With 5 received, a packet of 4 keys from index 3 has 2
    // known ones, and only indexes 5 and 6 are fresh. The min keeps subspan() in range when the
    // whole packet is old.
    const std::size_t known = std::min<std::size_t>(peerReceived - first, keys.size());
    const std::span<const TimedKey> fresh = keys.subspan(known);
    if (peerPending.size() + fresh.size() > maxPendingKeys) return false;
    Nanoseconds earliest = std::max(lastPeerKeyAt, peerKnownUntil);
    // The rate is tried on a copy, so that a key refused halfway through the packet leaves
    // recentPeer untouched.
    std::deque<Nanoseconds> recent = recentPeer;
    for (const TimedKey& k : fresh) {
        if (k.at < earliest || !isKeystroke(k.key) || steeredBy(k.key) == local) return false;
        if (!withinRate(recent, k.at)) return false;
        if (peerLeft && k.at > peerFinalHorizon) return false;
        earliest = k.at;
    }
    const std::uint32_t received = peerReceived + static_cast<std::uint32_t>(fresh.size());
    // The horizon counts only when no key it covers is still on the way. With keyCount 7 and 5
    // received, peerKnownUntil stays put; otherwise the program could run past a missing key's
    // time.
    const bool horizonHolds = received >= keyCount;
    // After a goodbye, the horizon it brought is the last word.
    if (!peerLeft && horizonHolds && peerHorizon < peerKnownUntil) return false;

    peerPending.insert(peerPending.end(), fresh.begin(), fresh.end());
    recentPeer = std::move(recent);
    lastPeerKeyAt = earliest;
    peerReceived = received;
    if (peerLeft) {
        reachFinalHorizon();
        return true;
    }
    peerAnnounced = keyCount;
    if (horizonHolds) peerKnownUntil = peerHorizon;
    return true;
}

bool Lockstep::acceptPeerLeft(std::uint32_t keyCount, Nanoseconds peerHorizon) {
    if (keyCount < std::max(peerAnnounced, peerReceived) || peerHorizon < std::max(peerKnownUntil, lastPeerKeyAt)) {
        return false;
    }
    // A copy of the goodbye says it again.
    if (peerLeft && (keyCount != peerAnnounced || peerHorizon != peerFinalHorizon)) return false;
    peerLeft = true;
    peerAnnounced = keyCount;
    peerFinalHorizon = peerHorizon;
    reachFinalHorizon();
    return true;
}

void Lockstep::reachFinalHorizon() {
    // Both accept methods call this, because the goodbye may come before the last keys or after
    // them.
    if (peerFinished()) peerKnownUntil = peerFinalHorizon;
}

Nanoseconds Lockstep::knownUntil() const { return std::min(horizon, peerKnownUntil); }

std::optional<Player> Lockstep::nextPlayer() const {
    if (localPending.empty() && peerPending.empty()) return std::nullopt;
    if (localPending.empty()) return peer;
    if (peerPending.empty()) return local;
    const TimedKey& mine = localPending.front();
    const TimedKey& theirs = peerPending.front();
    // Each queue is in stamp order, so comparing the two fronts finds the earliest key. A tie is
    // settled by player number, not by local or peer, which mean opposite things on the two
    // machines.
    if (mine.at != theirs.at) return mine.at < theirs.at ? local : peer;
    return Player::one;
}

std::optional<TimedKey> Lockstep::nextKey() const {
    const std::optional<Player> player = nextPlayer();
    if (!player) return std::nullopt;
    return queueOf(*player).front();
}

std::optional<Keystroke> Lockstep::takeDue(Nanoseconds now) {
    const std::optional<Player> player = nextPlayer();
    if (!player) return std::nullopt;
    std::deque<TimedKey>& queue = queueOf(*player);
    if (queue.front().at > now) return std::nullopt;
    const Keystroke key = queue.front().key;
    queue.pop_front();
    return key;
}

}  // namespace platform::net
