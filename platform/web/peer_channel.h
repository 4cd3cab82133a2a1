// The page's way to the other player's page: the WebRTC data channel the
// page opened (unordered, unresent: UDP as far as the session can tell),
// whose datagrams wait in the page's queue (peer_side.js) until read here.
#pragma once

#include <string>

#include "platform/net/datagrams.h"

namespace platform {

// What the page says beside the canvas of a match against another page:
// "player 1, round trip 12 ms" while it runs, then why it ended.
void tellPageStatus(const std::string& text);
void tellPageEnded(const std::string& text);

class PeerChannel : public net::Datagrams {
public:
    // A datagram longer than this is no datagram of the session: dropped.
    static constexpr int largestDatagram = 2048;

    void send(std::span<const std::uint8_t> bytes) override;
    // Waits by yielding to the page; a datagram arriving wakes it.
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override;
    bool closed() const override;

private:
    std::optional<std::vector<std::uint8_t>> take();
};

}  // namespace platform
