// The lobby's WebSocket, as a page speaks it (docs/lobby.md): JSON messages
// out, and those that come in read into one plain record. libsoup carries
// the frames (and answers the lobby's pings), json-glib the JSON, on the
// event loop's context.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/net/webrtc/ice_agent.h"

typedef struct _SoupSession SoupSession;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;

namespace platform::net {

struct LobbyMessage {
    std::string type;  // "created", "joined", "peer-joined", "offer", "answer", "candidate", ...
    std::string room;
    // created, joined: the room's STUN and TURN servers as a page's
    // RTCPeerConnection takes them (the first eight; other schemes left out).
    IceSettings ice;
    std::string sdp;   // offer, answer
    std::string candidate;
    std::string reason;  // refused
};

// The message of a lobby's text frame; nothing when it is not one.
std::optional<LobbyMessage> readLobbyMessage(const std::string& text);

class LobbySocket {
public:
    struct Events {
        std::function<void()> opened;
        std::function<void(const LobbyMessage&)> message;
        std::function<void(const std::string& why)> closed;
    };
    // Connects at once to `url` (ws:// or wss://, path /lobby).
    LobbySocket(const std::string& url, Events events);
    ~LobbySocket();
    LobbySocket(const LobbySocket&) = delete;
    LobbySocket& operator=(const LobbySocket&) = delete;

    // {"type": TYPE, NAME: VALUE...}: strings, and the few numbers the
    // protocol has (a version) as numbers.
    void send(const std::string& type, std::initializer_list<std::pair<const char*, std::string>> fields = {});
    void sendCandidate(const std::string& candidate);
    bool isOpen() const { return connection != nullptr; }

    // libsoup's callbacks.
    void onConnected(SoupWebsocketConnection* opened, const std::string& error);
    void onMessage(const std::string& text) const;
    void onClosed();

private:
    void sendText(const std::string& text);

    Events events;
    SoupSession* session;
    SoupWebsocketConnection* connection = nullptr;
    void* cancel;                    // a GCancellable
    void* pendingConnect = nullptr;  // what the connect under way will call back
};

}  // namespace platform::net
