// SCTP through usrsctp over AF_CONN (our own packets in and out), and the
// data channel establishment protocol for the one channel.
#include "platform/net/webrtc/sctp_channel.h"

#include <arpa/inet.h>
#include <usrsctp.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

namespace platform::net {

namespace {

constexpr std::uint16_t localPort = 5000;
// These payload protocol identifiers are in host byte order; sendOn and messageIn convert to and
// from network order.
constexpr std::uint32_t controlProtocol = 50;
constexpr std::uint32_t binaryProtocol = 53;
constexpr std::uint32_t stringProtocol = 51;
constexpr std::uint8_t openMessage = 0x03;
constexpr std::uint8_t ackMessage = 0x02;
// The high bit marks the channel as unordered, the rest as limited by a number of retransmissions.
// That number travels in OPEN's reliability field and is 0 here.
constexpr std::uint8_t unorderedRetransmitLimited = 0x81;

// usrsctp may still call back for an association that is being closed:
// only the live ones are answered.
std::set<SctpChannel*>& liveChannels() {
    static std::set<SctpChannel*> live;
    return live;
}

// `address` is the channel itself, as connAddress put it in the socket address. A packet of a
// channel no longer live is dropped, yet 0 is returned, so the stack sees no error.
int packetOut(void* address, void* buffer, std::size_t length, std::uint8_t, std::uint8_t) {
    auto* channel = static_cast<SctpChannel*>(address);
    if (liveChannels().contains(channel)) channel->output(buffer, length);
    return 0;
}

int messageIn(struct socket*, union sctp_sockstore, void* data, std::size_t length, struct sctp_rcvinfo info,
              int flags, void* self) {
    auto* channel = static_cast<SctpChannel*>(self);
    // The buffer is freed right after this call, so a handler that wants the bytes later must copy
    // them.
    if (data && liveChannels().contains(channel)) channel->heard(data, length, info.rcv_sid, ntohl(info.rcv_ppid), flags);
    std::free(data);
    return 1;
}

void startStack() {
    static const bool started = [] {
        // The stack gets no threads of its own, so its timers move only when tick() is called. ECN
        // is turned off since its marks have no way through: packetOut ignores the one it is
        // given, and received() passes 0.
        usrsctp_init_nothreads(0, packetOut, nullptr);
        usrsctp_sysctl_set_sctp_ecn_enable(0);
        return true;
    }();
    (void)started;
}

sockaddr_conn connAddress(void* self, std::uint16_t port) {
    sockaddr_conn address{};
    address.sconn_family = AF_CONN;
    address.sconn_port = htons(port);
    address.sconn_addr = self;
    return address;
}

template <typename Value>
void setOption(struct socket* sock, int level, int name, const Value& value) {
    usrsctp_setsockopt(sock, level, name, &value, sizeof value);
}

}  // namespace

SctpChannel::SctpChannel(bool opens, bool evenStreams, std::uint16_t peerPort, Events handlers)
    : opener(opens), ownStream(evenStreams ? 0 : 1), remotePort(peerPort), events(std::move(handlers)) {
    startStack();
    liveChannels().insert(this);
    usrsctp_register_address(this);
    sock = usrsctp_socket(AF_CONN, SOCK_STREAM, IPPROTO_SCTP, messageIn, nullptr, 0, this);
    if (!sock) {
        closed = true;
        return;
    }
    usrsctp_set_non_blocking(sock, 1);
    // A linger time of 0 makes usrsctp_close abort the association at once, so the destructor
    // waits for no shutdown handshake.
    setOption(sock, SOL_SOCKET, SO_LINGER, linger{1, 0});
    setOption(sock, IPPROTO_SCTP, SCTP_ENABLE_STREAM_RESET,
              sctp_assoc_value{SCTP_ALL_ASSOC, SCTP_ENABLE_RESET_STREAM_REQ});
    setOption(sock, IPPROTO_SCTP, SCTP_NODELAY, 1);
    // Without this, `info` in messageIn would not carry the stream and protocol that heard() sorts
    // by.
    setOption(sock, IPPROTO_SCTP, SCTP_RECVRCVINFO, 1);
    for (const std::uint16_t type : {SCTP_ASSOC_CHANGE, SCTP_STREAM_RESET_EVENT}) {
        sctp_event event{};
        event.se_assoc_id = SCTP_ALL_ASSOC;
        event.se_on = 1;
        event.se_type = type;
        setOption(sock, IPPROTO_SCTP, SCTP_EVENT, event);
    }
    sctp_initmsg streams{};
    streams.sinit_num_ostreams = 16;
    streams.sinit_max_instreams = 1024;
    setOption(sock, IPPROTO_SCTP, SCTP_INITMSG, streams);
    sockaddr_conn local = connAddress(this, localPort);
    if (usrsctp_bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0) closed = true;
}

SctpChannel::~SctpChannel() {
    // Closing can still put out an abort packet, and packetOut passes it on only while the channel
    // is in the live set, so the erase comes after the close.
    if (sock) usrsctp_close(sock);
    liveChannels().erase(this);
    usrsctp_deregister_address(this);
}

void SctpChannel::start() {
    if (!sock || closed) return;
    sockaddr_conn remote = connAddress(this, remotePort);
    usrsctp_connect(sock, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
}

void SctpChannel::received(Bytes packet) {
    if (sock) usrsctp_conninput(this, packet.data(), packet.size(), 0);
}

void SctpChannel::tick() {
    // The stack's timers are the process's, whichever channel drives them.
    using Clock = std::chrono::steady_clock;
    // One clock for all channels, so two that tick in turn do not run the timers twice as fast.
    // `last` stays put until a whole millisecond has passed: calls 0.4 ms apart give 0, 0 and then
    // 1, at 1.2 ms.
    static Clock::time_point last = Clock::now();
    const Clock::time_point now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    if (elapsed <= 0) return;
    last = now;
    usrsctp_handle_timers(static_cast<std::uint32_t>(elapsed));
}

void SctpChannel::send(Bytes bytes) {
    // Empty input is left out, as SCTP has no user message of length zero.
    if (open && !bytes.empty()) sendOn(channelStream, binaryProtocol, bytes, true);
}

bool SctpChannel::sendOn(std::uint16_t stream, std::uint32_t protocol, Bytes bytes, bool unordered) {
    sctp_sendv_spa info{};
    info.sendv_flags = SCTP_SEND_SNDINFO_VALID;
    info.sendv_sndinfo.snd_sid = stream;
    info.sendv_sndinfo.snd_ppid = htonl(protocol);
    // The session's datagrams go unordered with a retransmission limit of 0, so a lost one is not
    // sent again. OPEN and ACK pass false and stay ordered and reliable, as losing one would leave
    // the channel unopened.
    if (unordered) {
        info.sendv_sndinfo.snd_flags = SCTP_UNORDERED;
        info.sendv_flags |= SCTP_SEND_PRINFO_VALID;
        info.sendv_prinfo.pr_policy = SCTP_PR_SCTP_RTX;
        info.sendv_prinfo.pr_value = 0;
    }
    return usrsctp_sendv(sock, bytes.data(), bytes.size(), nullptr, 0, &info, sizeof info, SCTP_SENDV_SPA, 0) >= 0;
}

void SctpChannel::heard(const void* data, std::size_t length, std::uint16_t stream, std::uint32_t protocol, int flags) {
    const Bytes bytes{static_cast<const std::uint8_t*>(data), length};
    // Notices come through the same callback as data but belong to no stream or protocol, so they
    // are sorted out first.
    if (flags & MSG_NOTIFICATION) return heardNotice(bytes);
    if (protocol == controlProtocol) return heardControl(bytes, stream);
    if (open && stream == channelStream && (protocol == binaryProtocol || protocol == stringProtocol)) {
        events.message(bytes);
    }
}

void SctpChannel::heardNotice(Bytes notice) {
    if (notice.size() < sizeof(sctp_notification::sn_header)) return;
    const auto* header = reinterpret_cast<const sctp_notification*>(notice.data());
    if (header->sn_header.sn_type == SCTP_ASSOC_CHANGE && notice.size() >= sizeof(sctp_assoc_change)) {
        const std::uint16_t state = header->sn_assoc_change.sac_state;
        if (state == SCTP_COMM_UP && !associated) {
            associated = true;
            if (opener && !openSent) {
                // OPEN: type, channel type, priority, reliability, label and protocol lengths, label.
                const std::size_t labelLength = std::strlen(label);
                // There is room for a label of up to 16 bytes, and its length goes in byte 9, the
                // low one of two. A label of 5 bytes makes a message of 17.
                std::uint8_t message[12 + 16] = {openMessage, unorderedRetransmitLimited, 0, 0, 0, 0, 0, 0,
                                                 0, static_cast<std::uint8_t>(labelLength), 0, 0};
                std::memcpy(message + 12, label, labelLength);
                // Set before sending, as heardControl takes the ACK only on this stream.
                channelStream = ownStream;
                openSent = sendOn(channelStream, controlProtocol, {message, 12 + labelLength}, false);
            }
        } else if (state == SCTP_COMM_LOST || state == SCTP_SHUTDOWN_COMP || state == SCTP_CANT_STR_ASSOC) {
            closed = true;
            open = false;
            events.closed();
        }
    } else if (header->sn_header.sn_type == SCTP_STREAM_RESET_EVENT && open) {
        // The other side closed its channel (a page's close() resets the stream).
        const auto& reset = header->sn_strreset_event;
        // The length covers the whole notice: with a head of 12 bytes, 14 bytes mean (14 - 12) / 2
        // = 1 stream.
        const std::size_t count = (reset.strreset_length - sizeof(sctp_stream_reset_event)) / sizeof(std::uint16_t);
        for (std::size_t i = 0; i < count; ++i) {
            if (reset.strreset_stream_list[i] != channelStream) continue;
            closed = true;
            open = false;
            events.closed();
            return;
        }
    }
}

void SctpChannel::heardControl(Bytes message, std::uint16_t stream) {
    if (message.empty()) return;
    if (message[0] == ackMessage && opener && openSent && stream == channelStream && !open) {
        open = true;
        events.opened();
        return;
    }
    if (message[0] != openMessage || opener || open || message.size() < 12) return;
    // Numbers come high byte first: bytes 1 and 2 give 1 * 256 + 2 = 258. The label is read only
    // once the message is known to be long enough to hold it.
    const std::size_t labelLength = (message[8] << 8) | message[9];
    const std::uint32_t reliability = (message[4] << 24) | (message[5] << 16) | (message[6] << 8) | message[7];
    if (message.size() < 12 + labelLength) return;
    const std::string heardLabel(reinterpret_cast<const char*>(message.data()) + 12, labelLength);
    // Only the game's channel: unordered and never resent.
    if (heardLabel != label || message[1] != unorderedRetransmitLimited || reliability != 0) return;
    channelStream = stream;
    const std::uint8_t ack[] = {ackMessage};
    // The channel counts as open only if the ACK could be handed to the stack. `open` is set
    // before opened() is raised, so the handler can already send.
    if (!sendOn(stream, controlProtocol, ack, false)) return;
    open = true;
    events.opened();
}

}  // namespace platform::net
