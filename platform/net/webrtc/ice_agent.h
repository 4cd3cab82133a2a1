// The ICE side of a data channel (libnice): gathers this machine's host,
// server-reflexive and relayed candidates, checks the pairs with the
// peer's, and carries the DTLS records over the pair it settles on. Runs
// on the GMainContext it is given, from the thread that iterates it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/datagrams.h"

typedef struct _GMainContext GMainContext;
typedef struct _NiceAgent NiceAgent;

namespace platform::net {

// A STUN or TURN server, as a lobby's ICE configuration names it.
struct IceServer {
    enum class Kind { stun, turnUdp, turnTcp, turnTls };
    Kind kind = Kind::stun;
    std::string host;
    std::uint16_t port = 3478;
    std::string username;
    std::string credential;
};

struct IceSettings {
    std::vector<IceServer> servers;
    bool relayOnly = false;
};

// "stun:HOST[:PORT]", "turn:HOST[:PORT][?transport=udp|tcp]",
// "turns:HOST[:PORT]"; false for any other.
bool readIceUrl(const std::string& url, IceServer& server);

class IceAgent {
public:
    struct Events {
        // A local candidate as SDP's "candidate:..." line; empty: no more.
        std::function<void(const std::string&)> candidate;
        std::function<void()> connected;
        std::function<void()> failed;
        std::function<void(std::span<const std::uint8_t>)> datagram;
    };

    // The offerer controls the checks, as in a browser.
    IceAgent(GMainContext* context, bool controlling, const IceSettings& settings, Events events);
    ~IceAgent();
    IceAgent(const IceAgent&) = delete;
    IceAgent& operator=(const IceAgent&) = delete;

    bool gather(std::string& whyNot);
    const std::string& localUfrag() const { return ufrag; }
    const std::string& localPassword() const { return password; }
    void setRemoteCredentials(const std::string& remoteUfrag, const std::string& remotePassword);
    // A "candidate:..." line of the peer's (with or without "a="); names
    // that libnice cannot resolve (a browser's .local ones) are skipped.
    void addRemoteCandidate(const std::string& line);
    void send(std::span<const std::uint8_t> bytes);
    bool isConnected() const { return connected; }
    // "directly to 192.0.2.7:5000 over UDP", "through the relay at ...".
    std::string pathText() const;
    // What has gone out over the pair, and whether over IPv6.
    const WireTraffic& traffic() const { return sent; }

    // libnice's callbacks.
    void onCandidate(void* candidate);
    void onGatheringDone();
    void onState(unsigned state);
    void onSelectedPair(void* local, void* remote);
    void onDatagram(const char* bytes, unsigned length);

private:
    NiceAgent* agent;
    GMainContext* context;
    Events events;
    unsigned stream = 0;
    std::string ufrag;
    std::string password;
    bool connected = false;
    bool failedOnce = false;
    std::string path;
    WireTraffic sent;
    std::vector<std::vector<std::uint8_t>> waiting;  // to send once a pair works
    std::vector<std::string> earlyCandidates;  // heard before the peer's credentials
    bool haveRemoteCredentials = false;
};

}  // namespace platform::net
