// One side of a browser's unordered, unresent data channel: ICE, DTLS and
// SCTP put together, with the signaling left to the caller (the lobby's
// WebSocket, or a test's pipe). The offerer opens the channel, as the
// page's player 1 does; the answerer takes it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/webrtc/ice_agent.h"

typedef struct _GSource GSource;

namespace platform::net {

class DtlsLink;
class SctpChannel;

class ChannelPeer {
public:
    struct Signals {
        std::function<void(const std::string& sdp)> description;  // our offer or answer
        std::function<void(const std::string& candidate)> candidate;  // empty: no more
    };

    ChannelPeer(GMainContext* context, bool offerer, const IceSettings& settings, Signals signals);
    ~ChannelPeer();
    ChannelPeer(const ChannelPeer&) = delete;
    ChannelPeer& operator=(const ChannelPeer&) = delete;

    // Gathers candidates; the offerer's offer goes out at once.
    bool start(std::string& whyNot);
    // The other side's offer (we answer) or answer; false when it is no
    // data channel's.
    bool heardDescription(const std::string& sdp);
    void heardCandidate(const std::string& candidate);

    void send(std::span<const std::uint8_t> bytes);
    // What came over the channel, oldest first.
    std::deque<std::vector<std::uint8_t>>& inbox() { return received; }
    bool isOpen() const;
    bool hasFailed() const { return !failure.empty(); }
    const std::string& failureText() const { return failure; }
    std::string pathText() const { return ice.pathText(); }
    // What has gone out since the channel opened.
    WireTraffic traffic() const;
    // Real time from start() to the channel's opening, in nanoseconds (0 while shut).
    long long openedAfter() const { return openedAt ? openedAt - startedAt : 0; }
    // When the channel opened, in real time (0 while shut).
    long long openedAtTime() const { return openedAt; }

    void tick();

private:
    void iceConnected();
    void fromIce(std::span<const std::uint8_t> datagram);
    void fail(std::string why);

    bool offerer;
    Signals signals;
    IceAgent ice;
    std::unique_ptr<DtlsLink> dtls;
    std::unique_ptr<SctpChannel> sctp;
    std::vector<std::vector<std::uint8_t>> early;  // DTLS records before the peer's description
    std::deque<std::vector<std::uint8_t>> received;
    bool dtlsClient = false;
    std::uint16_t remoteSctpPort = 5000;
    bool sctpStarted = false;
    std::string failure;
    GSource* ticker = nullptr;
    long long startedAt = 0;
    long long openedAt = 0;
    WireTraffic atOpening;  // what the handshakes took
};

}  // namespace platform::net
