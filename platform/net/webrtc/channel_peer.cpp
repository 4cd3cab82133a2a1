// The data channel's layers in order: ICE carries DTLS records, DTLS
// carries SCTP packets, SCTP carries the channel's messages.
#include "platform/net/webrtc/channel_peer.h"

#include <glib.h>

#include <utility>

#include "platform/net/webrtc/dtls_link.h"
#include "platform/net/webrtc/sctp_channel.h"
#include "platform/net/webrtc/session_description.h"
#include "platform/realtime/real_clock.h"

namespace platform::net {

namespace {

// Ten milliseconds between ticks, so the DTLS and SCTP timers are looked at about a hundred times
// a second while the context is iterated.
constexpr guint tickMilliseconds = 10;
// Bounds what a peer can make us hold before its description comes. A 33rd datagram is dropped,
// which costs only time, as DTLS resends handshake flights that go unanswered.
constexpr std::size_t earlyLimit = 32;

}  // namespace

ChannelPeer::ChannelPeer(GMainContext* context, bool offers, const IceSettings& settings, Signals given)
    : offerer(offers), signals(std::move(given)),
      ice(context, offers, settings,
          {[this](const std::string& candidate) { signals.candidate(candidate); }, [this] { iceConnected(); },
           [this] { fail("No way through to the other player: their network and ours need a relay."); },
           [this](std::span<const std::uint8_t> datagram) { fromIce(datagram); }}) {
    ticker = g_timeout_source_new(tickMilliseconds);
    g_source_set_callback(
        ticker,
        [](gpointer self) -> gboolean {
            static_cast<ChannelPeer*>(self)->tick();
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
    // The context takes its own reference here; ours is kept so that the destructor can still
    // reach the source.
    g_source_attach(ticker, context);
}

ChannelPeer::~ChannelPeer() {
    // The ticker must go before the members do: the IceAgent's destructor iterates this same
    // context, and a tick then would reach into a half-destroyed peer.
    g_source_destroy(ticker);
    g_source_unref(ticker);
}

bool ChannelPeer::start(std::string& whyNot) {
    startedAt = realNow();
    if (DtlsLink::localFingerprint().empty()) {
        whyNot = "OpenSSL could make no certificate for the encrypted link.";
        return false;
    }
    // The answerer gathers once its answer is out: candidates go after the
    // description they belong to, as a browser sends them.
    if (!offerer) return true;
    // The candidate list is left empty because candidates follow one by one through
    // signals.candidate as gathering finds them.
    SessionDescription offer{ice.localUfrag(), ice.localPassword(), DtlsLink::localFingerprint(), "actpass", "0", 5000, {}};
    signals.description(writeSessionDescription(offer));
    return ice.gather(whyNot);
}

bool ChannelPeer::heardDescription(const std::string& sdp) {
    // A link exists from the first accepted description on, so a second one is refused and can't
    // replace a handshake under way.
    if (dtls) return false;
    const std::optional<SessionDescription> remote = readSessionDescription(sdp);
    if (!remote) return false;
    // The offer says actpass; the answerer takes the client's part unless
    // the offer insists on it.
    dtlsClient = offerer ? remote->setup == "passive" : remote->setup != "active";
    remoteSctpPort = remote->sctpPort;
    dtls = std::make_unique<DtlsLink>(dtlsClient, remote->fingerprint,
                                      [this](DtlsLink::Bytes record) { ice.send(record); });
    // SCTP's packets go out through the DTLS link, which therefore has to exist first. Being
    // declared later, sctp is also destroyed before dtls, and dtls before ice.
    sctp = std::make_unique<SctpChannel>(
        offerer, dtlsClient, remoteSctpPort,
        SctpChannel::Events{[this](SctpChannel::Bytes packet) { dtls->write(packet); },
                            [this] {
                                openedAt = realNow();
                                atOpening = ice.traffic();
                            },
                            [this](SctpChannel::Bytes message) { received.emplace_back(message.begin(), message.end()); },
                            [this] { fail("The other player closed the channel."); }});
    if (!offerer) {
        SessionDescription answer{ice.localUfrag(), ice.localPassword(), DtlsLink::localFingerprint(),
                                  dtlsClient ? "active" : "passive", remote->mid, 5000, {}};
        signals.description(writeSessionDescription(answer));
        std::string whyNot;
        if (!ice.gather(whyNot)) fail(whyNot);
    }
    // The link is in place before ICE gets what it needs to reach the peer, and the credentials go
    // in ahead of the candidates they belong to.
    ice.setRemoteCredentials(remote->ufrag, remote->password);
    for (const std::string& candidate : remote->candidates) ice.addRemoteCandidate(candidate);
    // iceConnected() does nothing while there is no link, so a connection made earlier is caught
    // up with here. A repeated start is ignored by DtlsLink.
    if (ice.isConnected() && dtlsClient) dtls->start();
    // The list is emptied before the replay, and with dtls now set fromIce() handles each record
    // instead of storing it again.
    for (const std::vector<std::uint8_t>& record : std::exchange(early, {})) fromIce(record);
    return true;
}

void ChannelPeer::heardCandidate(const std::string& candidate) {
    if (!candidate.empty()) ice.addRemoteCandidate(candidate);
}

void ChannelPeer::iceConnected() {
    if (dtls && dtlsClient) dtls->start();
}

void ChannelPeer::fromIce(std::span<const std::uint8_t> datagram) {
    if (!dtls) {
        // The other side's hello may come before its description.
        if (early.size() < earlyLimit) early.emplace_back(datagram.begin(), datagram.end());
        return;
    }
    // One datagram can both finish the handshake and yield a packet, so SCTP is started here,
    // before its first packet is handed over. The check further down starts it when the handshake
    // ends with no packet.
    dtls->received(datagram, [this](DtlsLink::Bytes packet) {
        if (!sctpStarted) {
            sctpStarted = true;
            sctp->start();
        }
        sctp->received(packet);
    });
    if (dtls->failed()) return fail(dtls->failureText());
    if (dtls->established() && !sctpStarted) {
        sctpStarted = true;
        sctp->start();
    }
}

void ChannelPeer::send(std::span<const std::uint8_t> bytes) {
    if (sctp) sctp->send(bytes);
}

WireTraffic ChannelPeer::traffic() const {
    WireTraffic since = ice.traffic();
    // Takes off the count noted when the channel opened, so handshake bytes are left out; the rest
    // of the record is the agent's current state.
    since.bytes -= atOpening.bytes;
    since.packets -= atOpening.packets;
    return since;
}

bool ChannelPeer::isOpen() const { return sctp && sctp->isOpen() && failure.empty(); }

void ChannelPeer::fail(std::string why) {
    // The first reason is kept, since later failures often just follow from it.
    if (failure.empty()) failure = std::move(why);
}

void ChannelPeer::tick() {
    if (dtls) dtls->tick();
    if (sctp) sctp->tick();
}

}  // namespace platform::net
