// What the desktop reads of the signaling a lobby and a browser send it:
// the ICE servers' URLs, the lobby's messages with a room's servers, and
// the SDP of a browser's offer or answer.
#include <gtest/gtest.h>

#include "platform/net/webrtc/ice_agent.h"
#include "platform/net/lobby_rules.h"
#include "platform/net/webrtc/lobby_channel.h"
#include "platform/net/webrtc/lobby_socket.h"
#include "platform/net/webrtc/session_description.h"

namespace {

namespace net = platform::net;
using Kind = net::IceServer::Kind;

TEST(Signaling, IceUrlsAsBrowsersTakeThem) {
    const struct {
        const char* url;
        bool valid;
        Kind kind;
        const char* host;
        int port;
    } cases[] = {
        {"stun:stun.example:3478", true, Kind::stun, "stun.example", 3478},
        {"turn:10.0.0.1", true, Kind::turnUdp, "10.0.0.1", 3478},
        {"turn:10.0.0.1:3479?transport=udp", true, Kind::turnUdp, "10.0.0.1", 3479},
        {"turn:[2001:db8::1]:443?transport=tcp", true, Kind::turnTcp, "2001:db8::1", 443},
        {"turns:relay.example", true, Kind::turnTls, "relay.example", 5349},
        {"turn:relay.example:0", false, Kind::stun, "", 0},
        {"turn:relay.example:70000", false, Kind::stun, "", 0},
        {"turn:relay.example?transport=sctp", false, Kind::stun, "", 0},
        {"turn:[::1", false, Kind::stun, "", 0},
        {"turn:", false, Kind::stun, "", 0},
        {"http://relay.example", false, Kind::stun, "", 0},
    };
    for (const auto& c : cases) {
        net::IceServer server;
        EXPECT_EQ(net::readIceUrl(c.url, server), c.valid) << c.url;
        if (!c.valid) continue;
        EXPECT_EQ(server.kind, c.kind) << c.url;
        EXPECT_EQ(server.host, c.host) << c.url;
        EXPECT_EQ(server.port, c.port) << c.url;
    }
}

TEST(Signaling, ARoomsMessageGivesItsServersAndPolicy) {
    const auto created = net::readLobbyMessage(
        R"({"type":"created","room":"ABCDEFGH","player":1,"waitSeconds":600,"ice":{"iceServers":[)"
        R"({"urls":"stun:10.0.0.1:3478"},)"
        R"({"urls":["turn:10.0.0.1:3478?transport=udp","turn:10.0.0.1:3478?transport=tcp","ftp:x"],)"
        R"("username":"1799999999:ABCDEFGH","credential":"c2VjcmV0"}],"iceTransportPolicy":"relay"}})");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type, "created");
    EXPECT_EQ(created->room, "ABCDEFGH");
    EXPECT_TRUE(created->ice.relayOnly);
    ASSERT_EQ(created->ice.servers.size(), 3u);  // the unknown scheme left out
    EXPECT_EQ(created->ice.servers[0].kind, Kind::stun);
    EXPECT_EQ(created->ice.servers[2].kind, Kind::turnTcp);
    EXPECT_EQ(created->ice.servers[2].username, "1799999999:ABCDEFGH");
    EXPECT_EQ(created->ice.servers[2].credential, "c2VjcmV0");

    const auto candidate = net::readLobbyMessage(R"({"type":"candidate","candidate":"candidate:1 1 udp 1 10.0.0.2 5 typ host"})");
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->candidate, "candidate:1 1 udp 1 10.0.0.2 5 typ host");
    for (const char* text : {"", "[]", "{\"room\":\"X\"}", "{\"type\":", "not json"}) {
        EXPECT_FALSE(net::readLobbyMessage(text)) << text;
    }
}

// As Chromium writes an answer: the session's lines, then the one section.
constexpr const char* browserAnswer =
    "v=0\r\no=- 4611731400430051336 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\na=group:BUNDLE 0\r\n"
    "a=extmap-allow-mixed\r\na=msid-semantic: WMS\r\n"
    "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\nc=IN IP4 0.0.0.0\r\n"
    "a=candidate:2340458368 1 udp 2113937151 192.0.2.2 49095 typ host generation 0 network-cost 999\r\n"
    "a=ice-ufrag:19g9\r\na=ice-pwd:y8UZRDtKIvUwZl2N6Sc9lAf5\r\na=ice-options:trickle\r\n"
    "a=fingerprint:sha-256 3A:1B:00:9C:D2:7E:55:10:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11\r\n"
    "a=setup:active\r\na=mid:0\r\na=sctp-port:5000\r\na=max-message-size:262144\r\n";

TEST(Signaling, ABrowsersDescriptionAndOursReadBack) {
    const auto answer = net::readSessionDescription(browserAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ufrag, "19g9");
    EXPECT_EQ(answer->password, "y8UZRDtKIvUwZl2N6Sc9lAf5");
    EXPECT_TRUE(answer->fingerprint.starts_with("sha-256 3A:1B"));
    EXPECT_EQ(answer->setup, "active");
    EXPECT_EQ(answer->sctpPort, 5000);
    ASSERT_EQ(answer->candidates.size(), 1u);
    EXPECT_TRUE(answer->candidates[0].starts_with("candidate:2340458368 1 udp"));

    net::SessionDescription ours{"abcd", "0123456789abcdefghijkl", "sha-256 AA:BB", "actpass", "data", 5001, {}};
    const auto again = net::readSessionDescription(net::writeSessionDescription(ours));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ufrag, ours.ufrag);
    EXPECT_EQ(again->password, ours.password);
    EXPECT_EQ(again->fingerprint, ours.fingerprint);
    EXPECT_EQ(again->setup, ours.setup);
    EXPECT_EQ(again->mid, ours.mid);
    EXPECT_EQ(again->sctpPort, ours.sctpPort);

    // No data channel's section, or no SHA-256 fingerprint: nothing to open.
    std::string noFingerprint = browserAnswer;
    noFingerprint.replace(noFingerprint.find("sha-256"), 7, "sha-1");
    EXPECT_FALSE(net::readSessionDescription(noFingerprint));
    std::string audioOnly = browserAnswer;
    audioOnly.replace(audioOnly.find("application 9 UDP/DTLS/SCTP webrtc-datachannel"), 46, "audio 9 UDP/TLS/RTP/SAVPF 111");
    EXPECT_FALSE(net::readSessionDescription(audioOnly));
}

// Every reason the lobby may give has words on the desktop too.
TEST(Signaling, EveryRefusalHasWordsForThePlayer) {
    for (std::string_view reason : net::lobbyRefusalWords) {
        EXPECT_FALSE(net::lobbyRefusalText(reason).empty()) << reason;
    }
}

}  // namespace
