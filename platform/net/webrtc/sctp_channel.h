// The SCTP side of a data channel (usrsctp, over the DTLS link): one
// association on port 5000 as browsers use it, and one channel on it,
// unordered and never resent, opened by the data channel establishment
// protocol (the opener sends OPEN, the other side answers ACK). usrsctp
// runs without threads of its own: its timers go by tick().
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

struct socket;

namespace platform::net {

class SctpChannel {
public:
    using Bytes = std::span<const std::uint8_t>;
    struct Events {
        std::function<void(Bytes)> packet;  // to the DTLS link
        std::function<void()> opened;
        std::function<void(Bytes)> message;
        std::function<void()> closed;
    };
    static constexpr const char* label = "zoltbikes";

    // `opener` opens the channel (the offerer, as the page's player 1 does);
    // `evenStreams`: the DTLS client's side uses the even stream numbers.
    SctpChannel(bool opener, bool evenStreams, std::uint16_t remotePort, Events events);
    ~SctpChannel();
    SctpChannel(const SctpChannel&) = delete;
    SctpChannel& operator=(const SctpChannel&) = delete;

    // Once the DTLS link is up.
    void start();
    void received(Bytes packet);
    // A datagram on the channel; dropped until it is open.
    void send(Bytes bytes);
    void tick();
    bool isOpen() const { return open; }
    bool isClosed() const { return closed; }

    // usrsctp's callbacks.
    void heard(const void* data, std::size_t length, std::uint16_t stream, std::uint32_t protocol, int flags);
    void output(const void* data, std::size_t length) { events.packet({static_cast<const std::uint8_t*>(data), length}); }

private:
    void heardControl(Bytes message, std::uint16_t stream);
    void heardNotice(Bytes notice);
    bool sendOn(std::uint16_t stream, std::uint32_t protocol, Bytes bytes, bool unordered);

    struct ::socket* sock = nullptr;
    bool opener;
    std::uint16_t ownStream;
    std::uint16_t remotePort;
    Events events;
    std::uint16_t channelStream = 0;
    bool associated = false;
    bool open = false;
    bool closed = false;
    bool openSent = false;
};

}  // namespace platform::net
