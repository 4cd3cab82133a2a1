// Play between two desktops that meet in a room of the lobby (--online):
// the datagrams of a session over one UDP socket, which first asks the
// lobby for the room, then, once the lobby has told each the other's
// address as it saw it, sends to the other at once so that both home
// routers open the way, and where none opens in punchSpan, goes through the
// lobby's relay. The socket the lobby saw is the one the match uses, so
// that the routers' mappings the lobby told of are the match's.
#pragma once

#include <memory>
#include <string>

#include "platform/net/datagrams.h"
#include "platform/net/lobby_wire.h"
#include "platform/net/transport.h"
#include "platform/net/udp_socket.h"

namespace platform::net {

class OnlineDatagrams : public Datagrams {
public:
    static constexpr Nanoseconds requestInterval = 500'000'000;
    static constexpr Nanoseconds lobbyPollInterval = 1'000'000'000;
    // Without a word from the lobby this long, it is not there (or gone).
    static constexpr Nanoseconds lobbySilenceLimit = 5'000'000'000;
    static constexpr Nanoseconds punchInterval = 50'000'000;
    // A direct way that has not opened in this time will not: the relay then.
    static constexpr Nanoseconds punchSpan = 2'000'000'000;

    // Toward the lobby at `host`:`port`: makes a room when `room` is empty,
    // joins the room of that code otherwise. Null with the reason when no
    // socket opens.
    static std::unique_ptr<OnlineDatagrams> open(const std::string& host, std::uint16_t port, const std::string& room,
                                                 std::string& whyNot);
    // Tells the lobby the room is done with.
    ~OnlineDatagrams() override;

    void send(std::span<const std::uint8_t> bytes) override;
    std::optional<std::vector<std::uint8_t>> receive(Nanoseconds timeout) override;
    void tieToLastSender() override;
    bool closed() const override { return !closedWhy.empty(); }
    std::string waitingText() const override;
    std::string closedText() const override { return closedWhy; }
    std::string pathText() const override;

private:
    enum class Stage { asking, waitingForPeer, meeting };
    enum class Path { none, direct, relay };

    OnlineDatagrams(std::unique_ptr<UdpSocket> opened, Endpoint lobbyAt, std::string name, std::string code);
    void dueWork(Nanoseconds now);
    // What of a datagram the session hears, if anything.
    std::optional<std::vector<std::uint8_t>> take(std::vector<std::uint8_t> bytes, Nanoseconds now);
    void heardLobby(const LobbyAnswer& answer, Nanoseconds now);
    void lock(Path path, const Endpoint& direct);
    Nanoseconds nextDueAt() const;

    std::unique_ptr<UdpSocket> socket;
    Endpoint lobby;
    std::string lobbyName;  // as given, for what the window says
    LobbyToken token{};
    std::string room;
    bool creating;
    Stage stage = Stage::asking;
    Nanoseconds askedAt;
    Nanoseconds lobbyHeardAt;
    Nanoseconds nextRequestAt;
    Nanoseconds nextPunchAt = 0;
    Nanoseconds peerKnownAt = 0;
    Endpoint peer;  // as the lobby saw it, then as it answered
    Path locked = Path::none;
    bool lastFromRelay = false;
    Endpoint lastDirectSender;
    bool leftLobby = false;
    std::string closedWhy;
};

// The way through a lobby's room, for --online.
class UdpLobbyRoom final : public Transport {
public:
    OpenedWay open(const NetOptions& options, std::string& whyNot) const override;
};

}  // namespace platform::net
