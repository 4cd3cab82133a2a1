// Fuzzes what the network delivers. The input is a run of datagrams, each
// led by its length (two bytes, little-endian), the first byte choosing the side that hears them.
// Every datagram the decoder accepts encodes back to the same bytes; the
// side that hears them keeps its promises whatever arrives: its timeline
// never runs back, its feed comes in time order, and no key of the peer
// steers the local rider.
#include <algorithm>
#include <span>

#include "platform/net/peer_link.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace net = platform::net;

void CheckDecoder(std::span<const std::uint8_t> datagram) {
    const std::optional<net::Message> message = net::decode(datagram);
    if (!message) return;
    const std::vector<std::uint8_t> again = net::encode(*message);
    fuzz::Require(std::equal(again.begin(), again.end(), datagram.begin(), datagram.end()),
                  "an accepted datagram encodes back to its bytes");
    if (const auto* data = std::get_if<net::Data>(&message->body)) {
        fuzz::Require(data->keys.size() <= net::maxKeysPerPacket, "a packet holds few keys");
        for (const net::TimedKey& k : data->keys) fuzz::Require(net::isKeystroke(k.key), "keys are real keys");
    }
}

// The side's timeline after each datagram: what it may run to, and the feed.
struct Watch {
    platform::Nanoseconds knownUntil = 0;
    platform::Nanoseconds lastFedAt = 0;

    void Check(net::PeerLink& link, platform::Nanoseconds clock) {
        net::Lockstep* steps = link.lockstep();
        if (!steps) return;
        fuzz::Require(steps->knownUntil() >= knownUntil, "what is known never shrinks");
        knownUntil = steps->knownUntil();
        const platform::Nanoseconds runTo = std::min(clock, knownUntil - 1);
        while (const auto next = steps->nextKey()) {
            if (next->at > runTo) break;
            fuzz::Require(next->at >= lastFedAt, "keys are fed in time order");
            lastFedAt = next->at;
            const auto key = steps->takeDue(runTo);
            fuzz::Require(key.has_value(), "a due key is taken");
            // No key is typed on this side: all come from the peer.
            fuzz::Require(net::steeredBy(*key) != steps->localPlayer(), "no key of the peer steers our rider");
        }
        steps->localClockAt(runTo);
        link.localClock(runTo);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto role = data[0] & 1 ? net::Role::join : net::Role::host;
    platform::Nanoseconds realNow = 1'000'000'000;
    net::PeerLink link(role, 0x5eed, [](std::span<const std::uint8_t> bytes) { CheckDecoder(bytes); }, realNow);
    Watch watch;
    for (std::size_t at = 1; at + 2 <= size;) {
        const std::size_t wanted = (data[at] | data[at + 1] << 8) & 0x3ff;
        const std::size_t length = std::min(wanted, size - at - 2);
        const std::span<const std::uint8_t> datagram(data + at + 2, length);
        at += 2 + length;
        CheckDecoder(datagram);
        link.received(datagram, realNow);
        realNow += net::PeerLink::sendInterval;
        link.poll(realNow);
        watch.Check(link, realNow - 1'000'000'000);
    }
    return 0;
}
