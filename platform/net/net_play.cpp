// The socket, the session and the lockstep, driven by a real-time host.
#include "platform/net/net_play.h"

#include <algorithm>
#include <random>

#include "platform/net/desync_check.h"
#include "platform/realtime/real_clock.h"

namespace platform::net {

namespace {

// Bytes the kernel adds to every datagram: IPv4 or IPv6, and UDP headers.
constexpr std::uint64_t ipv4HeaderBytes = 28;
constexpr std::uint64_t ipv6HeaderBytes = 48;
// Silence this long is more than a network's hiccup: the player is told
// how long the other may still come back in.
constexpr Nanoseconds awayNoticeAfter = 2 * nsPerSecond;

// "1:05" for 65 s and a little less.
std::string minutesAndSeconds(Nanoseconds span) {
    // Rounds up to whole seconds, so 64.2 s reads "1:05" and "0:00" shows only when nothing is
    // left; a negative span counts as 0.
    const Nanoseconds seconds = (std::max<Nanoseconds>(span, 0) + nsPerSecond - 1) / nsPerSecond;
    const std::string tens = seconds % 60 < 10 ? "0" : "";
    return std::to_string(seconds / 60) + ":" + tens + std::to_string(seconds % 60);
}

std::uint32_t randomNonce() {
    std::random_device device;
    // Setting the lowest bit makes the nonce odd, which leaves 31 random bits.
    return device() | 1u;  // never 0
}

class HostSurroundings final : public Surroundings {
public:
    Nanoseconds realTime() const override { return platform::realNow(); }
    Nanoseconds programClock() const override { return platform::now(); }
    Picture visiblePage() const override { return visiblePicture(); }
};

}  // namespace

// Built at the first call and kept until the program exits, because every NetPlay made with the
// default argument holds a reference to it instead of a copy.
const Surroundings& hostSurroundings() {
    static const HostSurroundings host;
    return host;
}

std::unique_ptr<NetPlay> NetPlay::over(const NetOptions& options, std::unique_ptr<Datagrams> datagrams,
                                       KeyTimeline& keys, std::string waiting, const Surroundings& around) {
    return std::unique_ptr<NetPlay>(new NetPlay(options, std::move(datagrams), keys, std::move(waiting), around));
}

// The link is made in the body, once `around` and `socket` are set: its arguments already read
// realClock(), and its send callback goes through this object's socket. That callback captures
// `this`, so the object must stay where it was built. `link` is declared after `socket` and is
// therefore destroyed first, while the socket still exists.
NetPlay::NetPlay(const NetOptions& netOptions, std::unique_ptr<Datagrams> datagrams, KeyTimeline& timeline,
                 std::string waitingText, const Surroundings& surroundings)
    : around(surroundings), options(netOptions), socket(std::move(datagrams)), waiting(std::move(waitingText)), keys(timeline) {
    link = std::make_unique<PeerLink>(
        options.role, randomNonce(), [this](std::span<const std::uint8_t> bytes) { this->socket->send(bytes); },
        realClock());
    link->allowAway(options.awayLimit);
}

// The goodbye goes out in the body, while link and socket are both alive. It is skipped after a
// version mismatch and when the way to the peer is already closed.
NetPlay::~NetPlay() {
    if (ended != EndReason::versionMismatch && !socket->closed()) link->leave(GoodbyeReason::closed);
}

// Each round takes in every datagram already waiting, then lets the link send what is due. With a
// timeout of 0 that is exactly one round. Otherwise it returns after the round in which something
// was heard, or at the deadline, the link's end or a closed socket. A datagram that ends the wait
// leads to one more round, so the link has polled after it before the caller looks at the result.
void NetPlay::pump(Nanoseconds timeout) {
    const Nanoseconds deadline = realClock() + timeout;
    const auto take = [this](const std::vector<std::uint8_t>& bytes) {
        // received() stands first so that a joiner's link gets the bytes too. A host ties itself
        // only to a sender whose datagram the link took, and does so before another receive can
        // change who the last sender is.
        if (link->received(bytes, realClock()) && options.role == Role::host) socket->tieToLastSender();
    };
    for (bool heard = false;;) {
        while (const auto bytes = socket->receive(0)) {
            take(*bytes);
            heard = true;
        }
        link->hold(heldNow());
        link->poll(realClock());
        const Nanoseconds left = deadline - realClock();
        if (heard || left <= 0 || link->end() || socket->closed()) return;
        // Sends fall due while we wait: wake for them.
        if (const auto bytes = socket->receive(std::min(left, PeerLink::sendInterval))) {
            take(*bytes);
            heard = true;
        }
    }
}

std::optional<EndReason> NetPlay::linkEnd() const {
    if (link->end()) return link->end();
    if (gaveUp) return EndReason::gaveUp;
    const bool saidGoodbye = link->lockstep() && link->lockstep()->peerHasLeft();
    // After a goodbye a closed socket is no end yet: what the peer sent before leaving may still
    // have to be played, and lookAt() and service() stop the program once the link says the peer
    // has finished.
    if (socket->closed() && !saidGoodbye) return EndReason::peerLeft;
    return std::nullopt;
}

bool NetPlay::waitForStart(Nanoseconds timeout) {
    pump(timeout);
    // The first reason found is kept, and nothing is thrown here, since the program is not running
    // yet; once it is set, each later call returns false.
    if (!ended) ended = linkEnd();
    const std::optional<Nanoseconds> start = link->startAt();
    if (ended || !start || realClock() < *start) return false;
    running = true;
    startedAt = realClock();
    return true;
}

std::string NetPlay::waitingText() const {
    const std::string said = socket->waitingText();
    return said.empty() ? waiting : said;
}

Nanoseconds NetPlay::callTimeLeft() const {
    if (options.role == Role::host || link->connected()) return 0;
    return std::max<Nanoseconds>(link->callEndsAt() - realClock(), 0);
}

void NetPlay::typed(Keystroke key) {
    // Keys typed before the start are dropped. The others get the program's clock, not real time,
    // as the moment of typing.
    if (running) link->lockstep()->typeLocal(key, programClock());
}

bool NetPlay::keysOnTheWay() const {
    // A keystroke enters at the first advance that reaches its stamp.
    return running && link->lockstep()->localKeyCount() > 0 && link->lockstep()->lastLocalKeyAt() > programClock();
}

// Moves merged keys into the host's timeline as far as both sides' keys are known. The bound is
// exclusive: with knownUntil() at 500 ms a key stamped 499 ms moves on, while one at 500 ms stays,
// because the peer may still send a key for that moment.
void NetPlay::release() {
    Lockstep& steps = *link->lockstep();
    while (const auto next = steps.nextKey()) {
        if (next->at >= steps.knownUntil()) return;
        keys.add({next->at, *steps.takeDue(next->at)});
    }
}

void NetPlay::checkpoint(Nanoseconds now) {
    // An advance that jumps over several boundaries makes one checkpoint for each, so the count
    // depends on program time alone and not on how often the host advances. With 3 made, the next
    // falls due at 4 intervals. Each sum is folded into the next.
    while (now >= Nanoseconds{checkpoints + 1} * checkpointInterval) {
        runningSum = foldPicture(runningSum, around.visiblePage());
        link->localCheckpoint(++checkpoints, runningSum);
    }
}

// The slow path of advanced(). It blocks inside the advance, doing the network's work and the
// host's blocked work, until the keys are known past `now`. It leaves by ProgramStop if the
// session ends meanwhile, so callers must let that exception through.
void NetPlay::lookAt(Nanoseconds now, Nanoseconds dueAt) {
    checkpoint(now);
    Lockstep& steps = *link->lockstep();
    if (now >= steps.knownUntil()) {
        // Only the part of the wait past the moment's due time holds the program back.
        stallFrom = std::max(realClock(), dueAt);
        while (now >= steps.knownUntil()) {
            stopIfEnded();
            if (link->peerFinished()) stop(EndReason::peerLeft);
            steps.localClockAt(now);
            link->localClock(now);
            pump(pollInterval);
            release();
            blockedWork(std::max<Nanoseconds>(realClock() - *stallFrom, 0));
        }
        noteStall();
        // The keys just learnt that are due now enter at this same advance.
        keys.feedDue(now);
    }
    // Both moments lie after `now` here, as checkpoint() and the wait above have passed it; until
    // the nearer one, advanced() costs a single comparison.
    nextLookAt = std::min(Nanoseconds{checkpoints + 1} * checkpointInterval, steps.knownUntil());
}

void NetPlay::service() {
    if (!running) {
        pump(0);
        return;
    }
    Lockstep& steps = *link->lockstep();
    steps.localClockAt(programClock());
    link->localClock(programClock());
    pump(0);
    release();
    stopIfEnded();
    // Waiting for a key, the program would never reach the end of what is known.
    if (link->peerFinished() && programClock() >= runLimit()) stop(EndReason::peerLeft);
}

void NetPlay::idle(Nanoseconds timeout) {
    // An end noticed during this pump does not throw here; the next service() or blocking lookAt()
    // turns it into a stop.
    pump(timeout);
    if (!running) return;
    release();
    // Idle at the end of what is known, the host is held up by the peer.
    if (now() >= runLimit()) blockedWork(0);
}

// knownUntil() is the first moment not yet known, so the last one the clock may reach is 1 ns
// earlier.
Nanoseconds NetPlay::runLimit() const { return running ? link->lockstep()->knownUntil() - 1 : 0; }

void NetPlay::noteStall() {
    if (!stallFrom) return;
    // stallFrom may be a due time still ahead, which makes the difference negative; the maximum
    // then leaves the record as it was.
    longestStallSeen = std::max(longestStallSeen, realClock() - *stallFrom);
    stallFrom.reset();
}

void NetPlay::stop(EndReason reason) {
    // The stall that ends the match is a stall too.
    noteStall();
    // Set before the throw, so that end(), endText() and the destructor find the reason once the
    // program has unwound.
    ended = reason;
    throw ProgramStop{0, true};
}

void NetPlay::stopIfEnded() {
    if (const auto reason = linkEnd()) stop(*reason);
}

std::string NetPlay::endText() const {
    if (!ended) return {};
    switch (*ended) {
    case EndReason::peerLeft:
        if (socket->closed() && !socket->closedText().empty()) return socket->closedText();
        return "The other player left the match.";
    case EndReason::peerSilent:
        return "The other machine has not answered for " + std::to_string(link->awayAllowed() / nsPerSecond) +
               " seconds.";
    case EndReason::gaveUp: return "You stopped waiting for the other player.";
    case EndReason::peerRefused:
        return "The other machine's packets break the rules: " + std::to_string(link->refusedInARow()) +
               " refused in 5 seconds, none taken.";
    case EndReason::desync: return "The two machines no longer show the same match.";
    case EndReason::noAnswer:
        if (options.online) {
            return "Player 1 did not come through in " + std::to_string(PeerLink::callLimit / nsPerSecond) +
                   " seconds (" + socket->waitingText() + ").";
        }
        return "Nobody answered at " + options.address + " port " + std::to_string(options.port) + " for " +
               std::to_string(PeerLink::callLimit / nsPerSecond) + " seconds.";
    case EndReason::versionMismatch:
        return "The other machine runs network version " + std::to_string(link->peerVersion()) + ", this one " +
               std::to_string(netVersion) + ": both need the same version.";
    }
    return {};
}

std::string NetPlay::awayText() const {
    constexpr const char* giveUpWord = " Esc: stop waiting.";
    if (link->peerHeld()) return std::string("Your friend's page is in the background: the match waits for them.") + giveUpWord;
    const Nanoseconds silent = link->silentFor(realClock());
    if (silent >= awayNoticeAfter) {
        // With 90 s allowed and 30 s of silence this reads "1:00 left".
        return "Waiting for your friend: " + minutesAndSeconds(link->awayAllowed() - silent) + " left." + giveUpWord;
    }
    return {};
}

std::string NetPlay::statusText() const {
    const std::string player = options.role == Role::host ? "player 1" : "player 2";
    const Nanoseconds roundTrip = link->roundTrip();
    if (!running || roundTrip == 0) return player;
    // Half a millisecond is added before the division to round to the nearest: 12.5 ms shows as
    // 13.
    return player + ", round trip " + std::to_string((roundTrip + nsPerMs / 2) / nsPerMs) + " ms";
}

std::string NetPlay::summary() const {
    const LinkStats& stats = link->stats();
    // At least 1 ms, so that a session ending at once does not divide by zero.
    const Nanoseconds span = std::max<Nanoseconds>(realClock() - startedAt, nsPerMs);
    const auto perSecond = [span](std::uint64_t bytes) {
        return std::to_string(bytes * nsPerSecond / static_cast<std::uint64_t>(span));
    };
    std::string text = "network: ";
    if (const std::string path = socket->pathText(); !path.empty()) text += path + ", ";
    if (running && link->roundTrip() > 0) {
        text += "round trip " + std::to_string((link->roundTrip() + nsPerMs / 2) / nsPerMs) + " ms, ";
    }
    if (running) {
        const std::optional<WireTraffic> wire = socket->wireTraffic();
        const std::uint64_t bytes = wire ? wire->bytes : stats.bytesSent;
        const std::uint64_t packets = wire ? wire->packets : stats.packetsSent;
        // Headers are charged per packet: 60 packets of 100 bytes in one second make 6000 bytes,
        // and 7680 with 28 for each packet. A socket that gives no wire figures is counted by the
        // link's own packets and as IPv4.
        const std::uint64_t headers = wire && wire->ipv6 ? ipv6HeaderBytes : ipv4HeaderBytes;
        text += perSecond(stats.bytesSent) + " bytes/s sent (" +
                (wire ? perSecond(wire->bytes) + " with DTLS and SCTP, " : std::string()) +
                perSecond(bytes + packets * headers) + " with IP and UDP headers), input delay " +
                std::to_string(link->lockstep()->inputDelay() / nsPerMs) + " ms, longest stall " +
                std::to_string(longestStallSeen / nsPerMs) + " ms, ";
    }
    text += std::to_string(stats.malformed) + " malformed and " + std::to_string(stats.stale) +
            " overtaken packets dropped";
    if (stats.otherVersions > 0) text += ", " + std::to_string(stats.otherVersions) + " calls of another version refused";
    return text;
}

}  // namespace platform::net
