// The data channel's datagrams, through the page's queue.
#include "platform/web/peer_channel.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/machine/machine.h"
#include "platform/web/browser.h"

// clang-format off
EM_JS(void, zoltPeerSend, (const void* bytes, int count), { Module.zoltPeer.send(HEAPU8.subarray(bytes, bytes + count)); });
// subarray is a view on the program's memory, not a copy, so what the page writes there lands
// directly in the caller's buffer.
EM_JS(int, zoltPeerTake, (void* into, int most), { return Module.zoltPeer.take(HEAPU8.subarray(into, into + most)); });
EM_JS(int, zoltPeerClosed, (), { return Module.zoltPeer.closed ? 1 : 0; });
EM_JS(void, zoltPeerStatus, (const char* text), { Module.zoltPeer.status(UTF8ToString(text)); });
EM_JS(void, zoltPeerEnded, (const char* text), { Module.zoltPeer.ended(UTF8ToString(text)); });
// clang-format on

namespace platform {

void tellPageStatus(const std::string& text) { zoltPeerStatus(text.c_str()); }
void tellPageEnded(const std::string& text) { zoltPeerEnded(text.c_str()); }

void PeerChannel::send(std::span<const std::uint8_t> bytes) {
    zoltPeerSend(bytes.data(), static_cast<int>(bytes.size()));
}

// The buffer has full size for the page to fill and is then cut to the count returned. A negative
// count means no datagram; 0 gives an empty datagram, which is not the same as none.
std::optional<std::vector<std::uint8_t>> PeerChannel::take() {
    std::vector<std::uint8_t> bytes(largestDatagram);
    const int count = zoltPeerTake(bytes.data(), largestDatagram);
    if (count < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

std::optional<std::vector<std::uint8_t>> PeerChannel::receive(Nanoseconds timeout) {
    // The queue is read before the timeout and the channel's state are looked at, so datagrams
    // already waiting still come out with a timeout of 0 or after the channel has closed.
    if (auto bytes = take()) return bytes;
    if (timeout <= 0 || closed()) return std::nullopt;
    // One sleep, not a loop: an input event ends it early as well, so none can come back before
    // `timeout` has passed.
    browser::sleepFor(timeout, now());
    return take();
}

bool PeerChannel::closed() const { return zoltPeerClosed() != 0; }

}  // namespace platform
