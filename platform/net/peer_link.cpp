// The session's state machine.
#include "platform/net/peer_link.h"

#include <algorithm>
#include <utility>

namespace platform::net {

namespace {

constexpr Nanoseconds longestRoundTrip = 10'000 * nsPerMs;
constexpr std::size_t offsetsKept = 50;
constexpr Nanoseconds leadTolerated = 2 * nsPerMs;
constexpr Nanoseconds holdBackStep = 2 * nsPerMs;
constexpr Nanoseconds lateForSample = 100 * nsPerMs;

}  // namespace

PeerLink::PeerLink(Role side, std::uint32_t nonce, Send sender, Nanoseconds realNow)
    : role(side), send(std::move(sender)), epoch(realNow), lastValidAt(realNow) {
    (role == Role::host ? secret.host : secret.joiner) = nonce;
}

// Counts from this side's own epoch and wraps after about 71 minutes. Only differences between our
// own stamps are used, and unsigned subtraction keeps those right across a wrap.
std::uint32_t PeerLink::microseconds(Nanoseconds realNow) const {
    return static_cast<std::uint32_t>((realNow - epoch) / 1000) + 1;  // 0 stays "none"
}

void PeerLink::transmit(const Message& message) {
    const std::vector<std::uint8_t> bytes = encode(message);
    ++counts.packetsSent;
    counts.bytesSent += bytes.size();
    send(bytes);
}

bool PeerLink::received(std::span<const std::uint8_t> datagram, Nanoseconds realNow) {
    ++counts.packetsReceived;
    counts.bytesReceived += datagram.size();
    if (ended) return false;
    lifeShownAt = realNow;
    const std::optional<Message> message = decode(datagram);
    const Verdict verdict = message ? std::visit([&](const auto& body) { return judge(*message, body, realNow); },
                                                 message->body)
                                    : Verdict::malformed;
    if (verdict == Verdict::stale) ++counts.stale;
    if (verdict == Verdict::malformed || verdict == Verdict::refused) ++counts.malformed;
    if (verdict == Verdict::refused) ++refusedSinceValid;
    if (verdict != Verdict::valid) return false;
    // Back from a silence: it hears from us at once.
    if (realNow - lastValidAt > quietAfter) nextSendAt = std::min(nextSendAt, realNow);
    lastValidAt = std::max(lastValidAt, lifeShownAt);
    refusedSinceValid = 0;
    return true;
}

PeerLink::Verdict PeerLink::judge(const Message&, const Welcome& welcome, Nanoseconds) {
    if (role != Role::join || welcome.secret.joiner != secret.joiner || welcome.secret.host == 0) {
        return Verdict::malformed;
    }
    if (phase != Phase::calling) return welcome.secret == secret ? Verdict::answered : Verdict::malformed;
    secret.host = welcome.secret.host;
    phase = Phase::measuring;
    nextSendAt = 0;
    return Verdict::valid;
}

PeerLink::Verdict PeerLink::judge(const Message& message, const Refuse& refuse, Nanoseconds) {
    // Only a host of another version refuses, and only the call we made.
    if (role != Role::join || phase != Phase::calling || refuse.joiner != secret.joiner) return Verdict::malformed;
    if (message.version == netVersion && refuse.version == netVersion) return Verdict::malformed;
    theirVersion = refuse.version;
    ended = EndReason::versionMismatch;
    return Verdict::valid;
}

PeerLink::Verdict PeerLink::judge(const Message&, const Goodbye& goodbye, Nanoseconds realNow) {
    if (!connected() || goodbye.secret != secret) return Verdict::malformed;
    // A peer whose program never started has no keys and no horizon to leave us.
    const bool beforeItsStart = !peerStarted && goodbye.keyCount == 0 && goodbye.horizon == 0;
    if (steps && !beforeItsStart && !steps->acceptPeerLeft(goodbye.keyCount, goodbye.horizon)) return Verdict::refused;
    if (goodbye.reason == GoodbyeReason::desync) ended = EndReason::desync;
    if (!steps || beforeItsStart) ended = EndReason::peerLeft;
    // Its copies, or someone replaying it, say nothing new: no sign of life.
    if (goodbyeAt) return Verdict::answered;
    goodbyeAt = realNow;
    return Verdict::valid;
}

PeerLink::Verdict PeerLink::judge(const Message& message, const Hello& hello, Nanoseconds) {
    if (role != Role::host || hello.joiner == 0) return Verdict::malformed;
    if (phase != Phase::calling) {
        // The joiner we took calls again when our welcome was lost.
        if (message.version != netVersion || hello.joiner != secret.joiner) return Verdict::malformed;
        transmit({netVersion, Welcome{secret}});
        return Verdict::answered;
    }
    // Still waiting: every caller is answered, none is taken before its
    // data shows that it heard us, and another version is told so and the
    // wait goes on.
    if (message.version != netVersion) {
        // Versions before 3 read only the refusal without the caller's nonce.
        transmit({netVersion, Refuse{netVersion, message.version < 3 ? 0 : hello.joiner}});
        ++counts.otherVersions;
        return Verdict::answered;
    }
    transmit({netVersion, Welcome{{hello.joiner, secret.host}}});
    return Verdict::answered;
}

PeerLink::Verdict PeerLink::judge(const Message&, const Data& data, Nanoseconds realNow) {
    if (phase == Phase::calling && role == Role::host) {
        // A caller's first data echoes our nonce: the call is taken.
        if (data.secret.host != secret.host || data.secret.joiner == 0) return Verdict::malformed;
        secret.joiner = data.secret.joiner;
        phase = Phase::measuring;
        nextSendAt = realNow;
    }
    if (phase == Phase::calling || data.secret != secret) return Verdict::malformed;
    // Overtaken on the way: a later packet said all this and more.
    if (data.sequence <= peerSequence) return Verdict::stale;
    const Verdict verdict = judgeSessionData(data, realNow);
    return verdict == Verdict::malformed ? Verdict::refused : verdict;
}

// Data with the session's secret: the peer's, whatever it says.
PeerLink::Verdict PeerLink::judgeSessionData(const Data& data, Nanoseconds realNow) {
    if (peerStarted && !data.started) return Verdict::malformed;
    if (!data.started && (data.keyCount != 0 || data.clock != 0 || data.checkpoint != 0)) return Verdict::malformed;
    if (data.started && !steps) {
        // Only the host decides when to start, and with what delay.
        const Nanoseconds delay = Nanoseconds{data.inputDelayMs} * nsPerMs;
        if (role == Role::host || delay != std::clamp(delay, inputDelayFor(0), inputDelayFor(longestRoundTrip))) {
            return Verdict::malformed;
        }
        begin(delay, realNow);
    }
    if (phase == Phase::calling) phase = Phase::measuring;
    // A peer that has not started has no keys, no horizon and no checksum yet.
    if (steps && data.started) {
        if (data.clock < lastPeerClock || data.horizon < data.clock) return Verdict::malformed;
        const bool ackInRange =
            data.keysReceived <= steps->localKeyCount() && data.keysReceived >= steps->firstUnacknowledged();
        if (!ackInRange || !steps->acceptPeer(data.firstKey, data.keys, data.keyCount, data.horizon)) return Verdict::malformed;
        steps->peerHolds(data.keysReceived);
        lastPeerClock = data.clock;
        if (!desync.peer(data.checkpoint, data.checksum)) {
            ended = EndReason::desync;
            leave(GoodbyeReason::desync);
        }
    } else if (data.keysReceived != 0) {
        return Verdict::malformed;
    }
    peerStarted = data.started;
    peerHolds = data.held;
    peerSequence = data.sequence;
    dateLife(data, realNow);
    echoUs = data.sentAtUs;
    echoArrivedAt = realNow;
    measure(data, realNow);
    if (data.started) {
        // The least delayed packets tell the peer's clock best.
        peerOffsets.push_back(data.clock + smoothedRoundTrip / 2 - realNow);
        if (peerOffsets.size() > offsetsKept) peerOffsets.pop_front();
    }
    return Verdict::valid;
}

void PeerLink::measure(const Data& data, Nanoseconds realNow) {
    // Read late (a backlog after this program was stopped), it times the stop, not the way.
    if (data.echoUs == 0 || realNow - lifeShownAt > std::max(smoothedRoundTrip, lateForSample)) return;
    const std::uint32_t elapsedUs = microseconds(realNow) - data.echoUs - data.echoHeldUs;
    const Nanoseconds sample = Nanoseconds{elapsedUs} * 1000;
    if (sample > longestRoundTrip) return;
    smoothedRoundTrip = smoothedRoundTrip == 0 ? sample : (7 * smoothedRoundTrip + sample) / 8;
    if (role != Role::host || steps) return;
    samples.push_back(sample);
    if (samples.size() >= samplesBeforeStart) begin(inputDelayFor(*std::max_element(samples.begin(), samples.end())), realNow);
}

void PeerLink::dateLife(const Data& data, Nanoseconds realNow) {
    // Later data was sent later (echoUs is still the previous data's time): the
    // microseconds wrap, the difference does not.
    const Nanoseconds sent = peerSentAt ? *peerSentAt + Nanoseconds{static_cast<std::uint32_t>(data.sentAtUs - echoUs)} * 1000
                                        : Nanoseconds{data.sentAtUs} * 1000;
    const Nanoseconds offset = realNow - sent;
    if (!peerSentAt || offset < leastOffset) leastOffset = offset;
    peerSentAt = sent;
    lifeShownAt = std::min(realNow, sent + leastOffset);
}

void PeerLink::begin(Nanoseconds inputDelay, Nanoseconds realNow) {
    steps.emplace(role == Role::host ? Player::one : Player::two, inputDelay);
    phase = Phase::running;
    programStart = role == Role::host ? realNow + smoothedRoundTrip / 2 : realNow;
    // The host's half round trip of waiting assumes that the news of the start leaves at once, not
    // at the next regular slot.
    nextSendAt = realNow;
}

void PeerLink::localCheckpoint(std::uint32_t index, std::uint32_t sum) { desync.local(index, sum); }

void PeerLink::poll(Nanoseconds realNow) {
    if (ended) return;
    if (phase == Phase::calling) {
        if (role == Role::join && realNow >= callEndsAt()) {
            ended = EndReason::noAnswer;
            return;
        }
        if (role == Role::join && realNow >= nextSendAt) {
            transmit({netVersion, Hello{secret.joiner}});
            nextSendAt = realNow + callInterval;
        }
        return;
    }
    // Gone, its last keys lost: none is sent again, only those still on the way may come.
    if (goodbyeAt && !peerFinished() && realNow - *goodbyeAt > goodbyeGrace + smoothedRoundTrip) {
        ended = EndReason::peerLeft;
        return;
    }
    if (realNow - lastValidAt > awayLimit) {
        ended = refusedSinceValid > 0 ? EndReason::peerRefused : EndReason::peerSilent;
        return;
    }
    if (realNow >= nextSendAt) {
        judgeLead(realNow);
        sendData(realNow);
        nextSendAt = realNow + (realNow - lastValidAt > quietAfter ? quietSendInterval : sendInterval);
    }
}

void PeerLink::sendData(Nanoseconds realNow) {
    Data d;
    d.secret = secret;
    d.sequence = ++sequence;
    d.sentAtUs = microseconds(realNow);
    d.echoUs = echoUs;
    d.echoHeldUs = echoUs != 0 ? microseconds(realNow) - microseconds(echoArrivedAt) : 0;
    d.held = held;
    if (steps) {
        d.started = true;
        d.inputDelayMs = static_cast<std::uint16_t>(steps->inputDelay() / nsPerMs);
        d.clock = ourClock;
        d.horizon = steps->localHorizon();
        d.keyCount = steps->localKeyCount();
        d.keysReceived = steps->peerKeysReceived();
        d.firstKey = steps->firstUnacknowledged();
        d.keys = steps->unacknowledgedKeys(maxKeysPerPacket);
        d.checkpoint = desync.latestIndex();
        d.checksum = desync.latestSum();
    }
    transmit({netVersion, std::move(d)});
}

void PeerLink::leave(GoodbyeReason reason) {
    if (!connected()) return;
    const std::uint32_t keyCount = steps ? steps->localKeyCount() : 0;
    const Nanoseconds horizon = steps ? steps->localHorizon() : 0;
    for (int i = 0; i < goodbyeCopies; ++i) transmit({netVersion, Goodbye{secret, reason, keyCount, horizon}});
}

void PeerLink::judgeLead(Nanoseconds realNow) {
    // Before the start our clock stands still, so a comparison would mean nothing.
    if (peerOffsets.empty() || !programStart || realNow < *programStart) return;
    // Delay on the way only lowers an offset, so the largest is the nearest to the truth. An
    // offset of -6,980 ms at real time 9,010 ms puts the peer at 2,030 ms.
    const Nanoseconds peerClock = realNow + *std::max_element(peerOffsets.begin(), peerOffsets.end());
    const Nanoseconds lead = ourClock - peerClock;
    // A lead of 6 ms adds 1.5 ms, one of 20 ms is capped at 2 ms. A lag is negative and adds
    // nothing.
    if (lead > leadTolerated) holdBack += std::min(lead / 4, holdBackStep);
}

// Reading clears the sum, so the same time is not lost twice.
Nanoseconds PeerLink::takeHoldBack() { return std::exchange(holdBack, 0); }

}  // namespace platform::net
