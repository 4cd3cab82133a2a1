// Meeting in a lobby's room and opening the data channel there.
#include "platform/net/webrtc/lobby_channel.h"

#include <algorithm>

#include "platform/net/lobby_rules.h"
#include "platform/net/net_options.h"
#include "platform/realtime/real_clock.h"

namespace platform::net {

namespace {

// The longest single wait inside receive(), 10 ms in nanoseconds. A call with a timeout of 25 ms
// that hears nothing waits at most 10, 10 and then 5 ms, looking at the peer again after each.
constexpr Nanoseconds loopSlice = 10'000'000;

// The words a player reads for each of the lobby's reasons.
constexpr struct {
    std::string_view reason;
    std::string_view text;
} refusalTexts[] = {
    {"unknown-room", "No room has that code: it may have expired, or a letter is off."},
    {"full", "That room has its two players already."},
    {"other-kind", "That room is for another kind of program."},
    {"version", "The lobby speaks another version than this program."},
    {"already-in-room", "The lobby has this program in a room already."},
    {"too-fast", "The lobby has had too many rooms from this address: try again in a minute."},
    {"too-many-rooms", "This address has too many rooms waiting at the lobby."},
    {"busy", "The lobby is full: try again later."},
    {"unavailable", "The lobby cannot reach its rooms just now: try again in a moment."},
};

}  // namespace

// The views point at string literals, so they stay valid for the whole run. An unknown reason
// gives an empty view, which heard() turns into a general sentence.
std::string_view lobbyRefusalText(std::string_view reason) {
    for (const auto& known : refusalTexts) {
        if (known.reason == reason) return known.text;
    }
    return {};
}

OpenedWay LobbyRoom::open(const NetOptions& options, std::string&) const {
    return {std::make_unique<LobbyChannel>(options), "Meeting through the lobby"};
}

// An empty room option is what makes this the room's maker. The socket is made last, in the body,
// because its callbacks read the other members; it raises none of them from its own constructor,
// so `lobby` is already set when the first one sends.
LobbyChannel::LobbyChannel(const NetOptions& options)
    : lobbyUrl(lobbyPageUrl(options)), lobbyOption(options.lobbyGiven.empty() ? "" : " --lobby " + options.lobbyGiven),
      room(options.room), creating(options.room.empty()), calledAt(realNow()) {
    lobby = std::make_unique<LobbySocket>(
        lobbyWebSocketUrl(options),
        LobbySocket::Events{[this] {
                                stage = Stage::asking;
                                if (creating) lobby->send("create", {{"version", std::to_string(lobbyProtocolVersion)}, {"kind", "desktop"}});
                                else lobby->send("join", {{"version", std::to_string(lobbyProtocolVersion)}, {"kind", "desktop"}, {"room", room}});
                            },
                            [this](const LobbyMessage& message) { heard(message); },
                            [this](const std::string& why) { lobbyClosed(why); }});
}

// The loop gets one pass without waiting after "leave", so that the queued frame has a chance to
// go out before the socket is destroyed. Callbacks run by that pass still find the members alive.
LobbyChannel::~LobbyChannel() {
    if (lobby && lobby->isOpen()) lobby->send("leave");
    loop.iterate(0);
}

void LobbyChannel::lobbyClosed(const std::string& why) {
    // Once the channel is open the lobby is only told of the end.
    if (stage == Stage::open) return;
    // Stage::reaching is left once the socket opens, so here it tells a lobby that could not be
    // reached from one that hung up later.
    if (stage == Stage::reaching) closedWhy = "No lobby answers at " + lobbyUrl + " (" + why + ").";
    else closedWhy = "The lobby closed the connection before the match.";
}

// A message that does not fit this side's role or stage matches no branch and is ignored, such as
// an "offer" that reaches the room's maker or a second "joined". Setting closedWhy is what ends
// the channel, as closed() looks at nothing else.
void LobbyChannel::heard(const LobbyMessage& message) {
    const std::string& type = message.type;
    if (type == "created" && creating && stage == Stage::asking) {
        room = message.room;
        // Kept because the maker's connection starts later, at "peer-joined", and is given these
        // servers rather than that message's.
        roomIce = message.ice;
        stage = Stage::waitingForPeer;
    } else if (type == "joined" && !creating && stage == Stage::asking) {
        meet(message.ice, false);
    } else if (type == "peer-joined" && creating && !peer) {
        meet(roomIce, true);
    } else if ((type == "offer" && !creating) || (type == "answer" && creating)) {
        if (peer) peer->heardDescription(message.sdp);
    } else if (type == "candidate") {
        if (peer) peer->heardCandidate(message.candidate);
    } else if (type == "peer-left") {
        closedWhy = stage == Stage::open ? "The other player left." : "The other player left the room.";
    } else if (type == "expired" && stage != Stage::open) {
        closedWhy = "The room expired before the other player came.";
    } else if (type == "refused" && stage == Stage::asking) {
        const std::string_view text = lobbyRefusalText(message.reason);
        closedWhy = text.empty() ? "The lobby refused." : std::string(text);
    }
}

void LobbyChannel::meet(const IceSettings& ice, bool offerer) {
    stage = Stage::meeting;
    // What the peer produces goes out through the lobby, and heard() feeds it the other side's. It
    // runs on this object's loop, so receive() must be called regularly for it to make progress.
    peer = std::make_unique<ChannelPeer>(
        loop.context(), offerer, ice,
        ChannelPeer::Signals{[this, offerer](const std::string& sdp) {
                                 lobby->send(offerer ? "offer" : "answer", {{"sdp", sdp}});
                             },
                             [this](const std::string& candidate) { lobby->sendCandidate(candidate); }});
    std::string whyNot;
    if (!peer->start(whyNot)) closedWhy = whyNot;
}

std::optional<std::vector<std::uint8_t>> LobbyChannel::receive(Nanoseconds timeout) {
    const Nanoseconds deadline = realNow() + timeout;
    // What has come meanwhile, even for a glance (the window asks with no
    // wait at every frame).
    loop.iterate(0);
    for (;;) {
        // The first look that finds the peer open moves the stage on and says "ready" once. This
        // comes before the inbox is read, so the caller can already send() an answer to the first
        // datagram it gets.
        if (peer && peer->isOpen() && stage != Stage::open) {
            stage = Stage::open;
            lobby->send("ready");
        }
        if (peer && peer->hasFailed() && closedWhy.empty()) closedWhy = peer->failureText();
        // The inbox is read before closed() is asked, one datagram a call, so what arrived before
        // the end is still delivered.
        if (peer && !peer->inbox().empty()) {
            std::vector<std::uint8_t> bytes = std::move(peer->inbox().front());
            peer->inbox().pop_front();
            return bytes;
        }
        if (closed()) return std::nullopt;
        const Nanoseconds left = deadline - realNow();
        if (left <= 0) return std::nullopt;
        loop.iterate(std::min(left, loopSlice));
    }
}

void LobbyChannel::send(std::span<const std::uint8_t> bytes) {
    // Bytes sent before the channel is open are dropped, not queued. The stage is moved on by
    // receive(), so the peer being open is not enough by itself.
    if (peer && stage == Stage::open) peer->send(bytes);
}

std::string LobbyChannel::waitingText() const {
    // The dashed form is for reading and for the command line; the page's link takes the code as
    // the lobby gave it.
    const std::string code = dashedRoomCode(room);
    switch (stage) {
    case Stage::reaching:
    case Stage::asking:
        return creating ? "Asking the lobby at " + lobbyUrl + " for a room"
                        : "Asking the lobby at " + lobbyUrl + " for room " + code;
    case Stage::waitingForPeer:
        return "Room " + code + ": player 2 starts zoltbikes --online " + code + lobbyOption + ", or opens " +
               lobbyUrl + "#room=" + room;
    case Stage::meeting: return "Opening the way to the other player";
    case Stage::open: break;
    }
    return {};
}

std::string LobbyChannel::invitationText() const {
    if (stage != Stage::waitingForPeer) return {};
    return "zoltbikes --online " + dashedRoomCode(room) + lobbyOption + "   or   " + lobbyUrl + "#room=" + room;
}

std::string LobbyChannel::pathText() const {
    if (!peer || !peer->openedAtTime() || peer->pathText().empty()) return {};
    // Player 2's wait is the one a player feels: from the call to the open channel.
    const Nanoseconds openedAfter = peer->openedAtTime() - calledAt;
    // Whole milliseconds, rounded down: 1'234'567'890 ns reads as 1234 ms.
    return peer->pathText() + (creating ? "" : ", open " + std::to_string(openedAfter / 1'000'000) + " ms after the call");
}

std::optional<WireTraffic> LobbyChannel::wireTraffic() const {
    if (!peer || stage != Stage::open) return std::nullopt;
    return peer->traffic();
}

}  // namespace platform::net
