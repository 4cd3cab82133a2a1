// One side of a two-machine session, as a state machine over datagrams and
// real time: the call and its answer, the version check, the round trips
// measured before the start, the steady stream of clocks, horizons, keys
// and checksums, resending by acknowledgement, silence and goodbye.
//
// No sockets here: received() takes what arrived, `send` carries what goes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/machine/host.h"
#include "platform/net/desync_check.h"
#include "platform/net/lockstep.h"
#include "platform/net/wire.h"

namespace platform::net {

enum class Role { host, join };

enum class EndReason {
    peerLeft,         // the other side closed its program
    peerSilent,       // nothing valid from it for the away limit
    peerRefused,      // its packets came for the away limit, all breaking the rules
    desync,           // the two pictures differ
    versionMismatch,  // the other side runs another version
    noAnswer,         // the joiner's call went unanswered for callLimit
    gaveUp,           // the player here stopped waiting for the other
};

struct LinkStats {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t packetsSent = 0;
    std::uint64_t packetsReceived = 0;
    std::uint64_t malformed = 0;  // dropped: not a valid message, or one that breaks a promise
    std::uint64_t stale = 0;      // dropped: overtaken by a later packet
    std::uint64_t otherVersions = 0;  // calls of another version, refused
};

class PeerLink {
public:
    using Send = std::function<void(std::span<const std::uint8_t>)>;

    static constexpr Nanoseconds sendInterval = 10'000'000;
    // A peer that has said nothing for quietAfter is sent to only every
    // quietSendInterval: were it stopped, its receive buffer (a few seconds
    // of packets at the full rate) keeps room for our goodbye.
    static constexpr Nanoseconds quietAfter = 1'000'000'000;
    static constexpr Nanoseconds quietSendInterval = 100'000'000;
    static constexpr Nanoseconds callInterval = 100'000'000;
    // A peer silent this long is gone, unless the session allows longer.
    static constexpr Nanoseconds silenceLimit = 5'000'000'000;
    // A joiner gives up calling after this long: long enough for a friend
    // to start the other program, short enough not to leave one waiting on
    // a wrong address.
    static constexpr Nanoseconds callLimit = 20'000'000'000;
    // Round trips measured before the host picks the input delay.
    static constexpr int samplesBeforeStart = 10;
    // A goodbye goes this many times, for the losses.
    static constexpr int goodbyeCopies = 3;
    // After the peer's goodbye, its keys still missing may come this much
    // (and a round trip) later, overtaken on the way; then the session ends.
    static constexpr Nanoseconds goodbyeGrace = 1'000'000'000;

    // `nonce`: this side's random half of the session's secret (never 0).
    PeerLink(Role role, std::uint32_t nonce, Send send, Nanoseconds realNow);

    // A datagram from the peer. True when it was a valid message of this
    // session (a host that has taken the call then knows the address to answer).
    bool received(std::span<const std::uint8_t> datagram, Nanoseconds realNow);
    // Sends what is due and notices silence.
    void poll(Nanoseconds realNow);
    // A silent peer ends the session after this long (silenceLimit unless set).
    void allowAway(Nanoseconds limit) { awayLimit = limit; }
    Nanoseconds awayAllowed() const { return awayLimit; }
    // How long nothing valid has come from the peer.
    Nanoseconds silentFor(Nanoseconds realNow) const { return realNow - lastValidAt; }
    // Our program is held by its host (a hidden page): the peer is told,
    // so that it waits with words rather than wonders.
    void hold(bool on) { held = on; }
    // The peer says its program is held.
    bool peerHeld() const { return peerHolds; }

    // The peer answered (host: a valid call came; join: the host answered).
    bool connected() const { return phase != Phase::calling; }
    // A joiner still calling gives up at this real time.
    Nanoseconds callEndsAt() const { return epoch + callLimit; }
    // The program may run from this real time on (the host starts half a
    // round trip after telling the joiner, so that both start together).
    std::optional<Nanoseconds> startAt() const { return programStart; }
    Lockstep* lockstep() { return steps ? &*steps : nullptr; }
    const Lockstep* lockstep() const { return steps ? &*steps : nullptr; }

    // What the program did: its clock, and its running checksum after a
    // checkpoint.
    void localClock(Nanoseconds clock) { ourClock = clock; }
    void localCheckpoint(std::uint32_t index, std::uint32_t sum);
    // Tells the peer that we leave.
    void leave(GoodbyeReason reason);

    std::optional<EndReason> end() const { return ended; }
    // The peer has left and sent all its keys: our clock can go no further
    // than what is known.
    bool peerFinished() const { return steps && steps->peerFinished(); }
    std::uint16_t peerVersion() const { return theirVersion; }
    // Packets of this session refused since the last valid one.
    std::uint64_t refusedInARow() const { return refusedSinceValid; }
    // Smoothed round trip (0 until measured).
    Nanoseconds roundTrip() const { return smoothedRoundTrip; }
    // How much real time our clock should lose now to stay level with the
    // peer's: a part of its lead over the peer's clock as judged from the
    // least delayed recent packet, spread over the packets sent. The side
    // that lags never hurries, so the two meet.
    Nanoseconds takeHoldBack();
    const LinkStats& stats() const { return counts; }

private:
    enum class Phase { calling, measuring, running };

    // refused: the session's own packet, breaking its rules; answered: a
    // call answered, not yet taken, or a handshake said again once it is
    // over, which anyone who saw it could replay: no sign of the peer's life.
    enum class Verdict { valid, stale, malformed, refused, answered };

    void transmit(const Message& message);
    void sendData(Nanoseconds realNow);
    void judgeLead(Nanoseconds realNow);
    Verdict judge(const Message& message, const Hello& hello, Nanoseconds realNow);
    Verdict judge(const Message& message, const Welcome& welcome, Nanoseconds realNow);
    Verdict judge(const Message& message, const Refuse& refuse, Nanoseconds realNow);
    Verdict judge(const Message& message, const Data& data, Nanoseconds realNow);
    Verdict judge(const Message& message, const Goodbye& goodbye, Nanoseconds realNow);
    Verdict judgeSessionData(const Data& data, Nanoseconds realNow);
    void measure(const Data& data, Nanoseconds realNow);
    void dateLife(const Data& data, Nanoseconds realNow);
    void begin(Nanoseconds inputDelay, Nanoseconds realNow);
    std::uint32_t microseconds(Nanoseconds realNow) const;

    Role role;
    // This side's half is known from the start, the other's from the handshake.
    Secret secret;
    Send send;
    Nanoseconds epoch;
    Phase phase = Phase::calling;
    std::optional<EndReason> ended;
    std::uint16_t theirVersion = netVersion;
    std::optional<Lockstep> steps;
    std::optional<Nanoseconds> programStart;
    DesyncCheck desync;
    Nanoseconds ourClock = 0;
    std::uint32_t sequence = 0;
    std::uint32_t peerSequence = 0;
    Nanoseconds lastPeerClock = 0;
    bool peerStarted = false;
    Nanoseconds nextSendAt = 0;
    // When the peer last showed life, in our real time: when it sent its
    // latest valid packet, so that packets read late (a backlog after this
    // program was stopped) are not taken for life now.
    Nanoseconds lastValidAt;
    Nanoseconds awayLimit = silenceLimit;
    bool held = false;
    bool peerHolds = false;
    Nanoseconds lifeShownAt = 0;  // that of the packet being judged
    // The peer's sending time of its latest data, unwrapped; our real time
    // minus it, the least seen: the offset between the two clocks plus the
    // quickest way over.
    std::optional<Nanoseconds> peerSentAt;
    std::optional<Nanoseconds> goodbyeAt;  // the peer's first goodbye
    Nanoseconds leastOffset = 0;
    std::uint32_t echoUs = 0;
    Nanoseconds echoArrivedAt = 0;
    std::vector<Nanoseconds> samples;  // round trips before the start
    Nanoseconds smoothedRoundTrip = 0;
    // Peer clock minus real time, by arrival, for the last packets.
    std::deque<Nanoseconds> peerOffsets;
    Nanoseconds holdBack = 0;
    std::uint64_t refusedSinceValid = 0;
    LinkStats counts;
};

}  // namespace platform::net
