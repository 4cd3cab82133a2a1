// Play through a lobby's room (--online) over the browser's data channel:
// the lobby's WebSocket carries the room's words and the signaling (as a
// page's do), the channel carries the session's datagrams, and the lobby
// stays told until the match is over, so that a page in the room hears
// when we leave. Player 1, the room's maker, offers and opens the channel.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/net/datagrams.h"
#include "platform/net/net_options.h"
#include "platform/net/transport.h"
#include "platform/net/webrtc/channel_peer.h"
#include "platform/net/webrtc/event_loop.h"
#include "platform/net/webrtc/lobby_socket.h"

namespace platform::net {

// What a player reads for a lobby's refusal; empty for a reason it does not know.
std::string_view lobbyRefusalText(std::string_view reason);

class LobbyChannel final : public Datagrams {
public:
    // Toward the lobby of the options' URL: makes a room when they name
    // none, joins theirs otherwise.
    explicit LobbyChannel(const NetOptions& options);
    ~LobbyChannel() override;

    void send(std::span<const std::uint8_t> bytes) override;
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override;
    bool closed() const override { return !closedWhy.empty(); }
    std::string waitingText() const override;
    std::string invitationText() const override;
    std::string closedText() const override { return closedWhy; }
    std::string pathText() const override;
    std::optional<WireTraffic> wireTraffic() const override;
    // The room's code once the lobby has given it (empty before).
    const std::string& roomCode() const { return room; }

private:
    enum class Stage { reaching, asking, waitingForPeer, meeting, open };

    void heard(const LobbyMessage& message);
    void meet(const IceSettings& ice, bool offerer);
    void lobbyClosed(const std::string& why);

    EventLoop loop;
    std::string lobbyUrl;     // its page's, as said to the player
    std::string lobbyOption;  // what player 2 must type too ("--lobby URL"), if anything
    std::string room;
    bool creating;
    Stage stage = Stage::reaching;
    IceSettings roomIce;
    std::unique_ptr<ChannelPeer> peer;
    std::unique_ptr<LobbySocket> lobby;
    std::string closedWhy;
    Nanoseconds calledAt;
};

// The way through a lobby's room, for --online.
class LobbyRoom final : public Transport {
public:
    OpenedWay open(const NetOptions& options, std::string& whyNot) const override;
};

}  // namespace platform::net
