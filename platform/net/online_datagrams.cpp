// Meeting through the lobby, opening the way, and the relay.
#include "platform/net/online_datagrams.h"

#include <algorithm>
#include <random>

#include "platform/realtime/real_clock.h"

namespace platform::net {

namespace {

// A reason that none of the cases names gets the general sentence at the end.
std::string refusalText(LobbyRefusal reason) {
    switch (reason) {
    case LobbyRefusal::unknownRoom: return "No room has that code: it may have expired, or a letter is off.";
    case LobbyRefusal::full: return "That room has its two players already.";
    case LobbyRefusal::otherKind:
        return "That room is a browser's: a desktop and a browser cannot meet yet. Both play in the browser, or "
               "both on desktops.";
    case LobbyRefusal::version: return "The lobby speaks another version than this program.";
    case LobbyRefusal::alreadyInRoom: return "The lobby has this program in a room already.";
    case LobbyRefusal::tooFast: return "The lobby has had too many rooms from this address: try again in a minute.";
    case LobbyRefusal::tooManyRooms: return "This address has too many rooms waiting at the lobby.";
    case LobbyRefusal::busy: return "The lobby is full: try again later.";
    case LobbyRefusal::unavailable: return "The lobby cannot reach its rooms just now: try again in a moment.";
    }
    return "The lobby refused.";
}

}  // namespace

// An empty room in the options asks for a new one; a code joins that room.
OpenedWay UdpLobbyRoom::open(const NetOptions& options, std::string& whyNot) const {
    return {OnlineDatagrams::open(options.lobbyHost, options.lobbyPort, options.room, whyNot),
            "Meeting through the lobby"};
}

std::unique_ptr<OnlineDatagrams> OnlineDatagrams::open(const std::string& host, std::uint16_t port,
                                                       const std::string& room, std::string& whyNot) {
    Endpoint lobby;
    std::unique_ptr<UdpSocket> socket = UdpSocket::toward(host, port, lobby, whyNot);
    if (!socket) return nullptr;
    // A colon in the host marks an IPv6 address, which needs brackets to keep the port apart:
    // "::1" and 8000 give "[::1]:8000".
    const std::string name = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    return std::unique_ptr<OnlineDatagrams>(new OnlineDatagrams(std::move(socket), std::move(lobby), name, room));
}

// `creating` reads the member `room`, since `code` has been moved from by then. The lobby's
// silence counts from the moment of asking, and the first request is due at once.
OnlineDatagrams::OnlineDatagrams(std::unique_ptr<UdpSocket> opened, Endpoint lobbyAt, std::string name,
                                 std::string code)
    : socket(std::move(opened)), lobby(std::move(lobbyAt)), lobbyName(std::move(name)), room(std::move(code)),
      creating(room.empty()), askedAt(realNow()), lobbyHeardAt(askedAt), nextRequestAt(askedAt) {
    // The same token goes with every request and relayed datagram this object sends to the lobby.
    std::random_device random;
    for (std::uint8_t& byte : token) byte = static_cast<std::uint8_t>(random());
}

OnlineDatagrams::~OnlineDatagrams() {
    if (!leftLobby) socket->sendTo(lobby, encodeRequest(LobbyType::leave, token));
}

Nanoseconds OnlineDatagrams::nextDueAt() const {
    Nanoseconds due = nextRequestAt;
    if (stage == Stage::meeting && locked == Path::none) due = std::min(due, nextPunchAt);
    return due;
}

// Sends what has fallen due, by the state of the path. While none is locked it asks or polls the
// lobby and punches towards the peer. A direct path needs one last "leave" and then nothing; on
// the relay no requests or punches go out.
void OnlineDatagrams::dueWork(Nanoseconds now) {
    if (closed()) return;
    if (locked == Path::direct) {
        // The way is open: the room is done with, and the lobby need not hear of us.
        if (!leftLobby) socket->sendTo(lobby, encodeRequest(LobbyType::leave, token));
        leftLobby = true;
        return;
    }
    // The lobby's silence matters only until a path is locked; after that the session's own limits
    // decide.
    if (locked == Path::none && now - lobbyHeardAt > lobbySilenceLimit) {
        closedWhy = stage == Stage::asking ? "No lobby answers at " + lobbyName + "." : "The lobby stopped answering.";
        return;
    }
    if (now >= nextRequestAt && locked == Path::none) {
        // While asking, the same create or join is repeated until an answer comes, because a
        // datagram can get lost. Once in the room, polling takes over.
        const LobbyType request = stage != Stage::asking ? LobbyType::poll
                                  : creating             ? LobbyType::create
                                                         : LobbyType::join;
        socket->sendTo(lobby, encodeRequest(request, token, request == LobbyType::join ? room : std::string()));
        nextRequestAt = now + (stage == Stage::asking ? requestInterval : lobbyPollInterval);
    }
    // Punches go to the peer's address to open the way through routers in between. take() drops
    // the ones that arrive, so the session never sees them.
    if (stage == Stage::meeting && locked == Path::none && now >= nextPunchAt) {
        socket->sendTo(peer, encodePunch());
        nextPunchAt = now + punchInterval;
    }
}

// Returns only datagrams meant for the session. Nothing comes back at the deadline or once
// closed() holds, so the caller has to ask closed() to tell the two apart.
std::optional<std::vector<std::uint8_t>> OnlineDatagrams::receive(Nanoseconds timeout) {
    const Nanoseconds deadline = realNow() + timeout;
    for (;;) {
        const Nanoseconds now = realNow();
        dueWork(now);
        if (closed()) return std::nullopt;
        const Nanoseconds wait = std::clamp<Nanoseconds>(std::min(deadline, nextDueAt()) - now, 0, timeout);
        if (auto bytes = socket->receive(wait)) {
            if (auto heard = take(std::move(*bytes), realNow())) return heard;
            // Lobby answers and punches go round again without a look at the deadline, so even
            // with a timeout of 0 a session datagram queued behind them is found.
            continue;
        }
        if (realNow() >= deadline) return std::nullopt;
    }
}

// Sorts a datagram by its sender. From the lobby's address come answers, handled here, and the
// peer's relayed bytes, which are unpacked; anything else counts as direct. What does not fit the
// locked path is dropped.
std::optional<std::vector<std::uint8_t>> OnlineDatagrams::take(std::vector<std::uint8_t> bytes, Nanoseconds now) {
    const Endpoint& sender = socket->lastSenderEndpoint();
    if (sameEndpoint(sender, lobby)) {
        std::optional<LobbyAnswer> answer = decodeAnswer(bytes);
        if (!answer) return std::nullopt;
        // Only an answer that decodes counts as a sign of life from the lobby.
        lobbyHeardAt = now;
        if (answer->type != LobbyType::relayed) {
            heardLobby(*answer, now);
            return std::nullopt;
        }
        if (locked == Path::direct) return std::nullopt;
        lastFromRelay = true;
        // A joiner settles on the way the first session datagram arrives. The one who made the
        // room waits for tieToLastSender(), which NetPlay calls after its link has accepted a
        // datagram.
        if (!creating && locked == Path::none) lock(Path::relay, {});
        return std::move(answer->payload);
    }
    if (isPunch(bytes) || locked == Path::relay) return std::nullopt;
    if (locked == Path::direct && !sameEndpoint(sender, peer)) return std::nullopt;
    lastFromRelay = false;
    lastDirectSender = sender;
    // The host answers the way it is called; the joiner keeps to the way the host answers.
    if (!creating && locked == Path::none) lock(Path::direct, sender);
    return bytes;
}

void OnlineDatagrams::heardLobby(const LobbyAnswer& answer, Nanoseconds now) {
    switch (answer.type) {
    case LobbyType::created:
        room = answer.room;
        [[fallthrough]];
    case LobbyType::joined:
        // A repeated request can bring a second answer; by then the stage has moved on and must
        // not fall back.
        if (stage == Stage::asking) {
            stage = Stage::waitingForPeer;
            nextRequestAt = now + lobbyPollInterval;
        }
        break;
    case LobbyType::peer:
        // Later peer answers are ignored: taking them would reset peerKnownAt and, with it, the
        // time given to the direct way.
        if (stage == Stage::meeting) break;
        stage = Stage::meeting;
        peer = socket->endpointOf(answer.peer);
        peerKnownAt = now;
        nextPunchAt = now;
        break;
    case LobbyType::refused:
        // Once in a room, a late refusal, such as one for a repeated request, no longer ends
        // anything.
        if (stage == Stage::asking) closedWhy = refusalText(answer.reason);
        break;
    case LobbyType::peerLeft:
        // A joiner that has reached us leaves the room at once, maybe before
        // its next datagram ties us to it: the session's own silence limit
        // ends the wait if it has really gone.
        if (locked == Path::none && lastDirectSender.empty() && !lastFromRelay) {
            closedWhy = "The other player left the room.";
        }
        break;
    case LobbyType::expired:
        if (locked == Path::none) closedWhy = "The room expired before the other player came.";
        break;
    default: break;
    }
}

// Uses the locked path if there is one, else answers the way the last session datagram came, else
// calls the peer the lobby named. Before any of these exists the bytes are dropped without a word.
void OnlineDatagrams::send(std::span<const std::uint8_t> bytes) {
    Path path = locked;
    if (path == Path::none) {
        if (lastFromRelay) {
            path = Path::relay;
        } else if (!lastDirectSender.empty()) {
            // This is the address the datagram really came from, which may differ from the one the
            // lobby gave.
            socket->sendTo(lastDirectSender, bytes);
            return;
        } else if (stage == Stage::meeting) {
            // The joiner calls straight at first, through the relay once that has not worked.
            path = !peer.empty() && realNow() - peerKnownAt < punchSpan ? Path::direct : Path::relay;
        }
    }
    if (path == Path::direct) socket->sendTo(peer, bytes);
    if (path == Path::relay) socket->sendTo(lobby, encodeRelay(token, bytes));
}

void OnlineDatagrams::tieToLastSender() {
    // The first tie holds; later calls change nothing.
    if (locked != Path::none) return;
    lock(lastFromRelay ? Path::relay : Path::direct, lastDirectSender);
}

void OnlineDatagrams::lock(Path path, const Endpoint& direct) {
    locked = path;
    // On a direct path the address that really reached us replaces the lobby's, and take() accepts
    // no other sender from then on. For the relay `direct` is ignored.
    if (path == Path::direct) peer = direct;
}

// No full stop at the end: NetPlay::endText() also puts this text in brackets inside a sentence.
std::string OnlineDatagrams::waitingText() const {
    switch (stage) {
    case Stage::asking:
        return creating ? "Asking the lobby at " + lobbyName + " for a room"
                        : "Asking the lobby at " + lobbyName + " for room " + dashedRoomCode(room);
    case Stage::waitingForPeer:
        return creating ? "Room " + dashedRoomCode(room) + ": player 2 starts zoltbikes --online " + dashedRoomCode(room)
                        : "In room " + dashedRoomCode(room) + ", waiting for player 1";
    case Stage::meeting:
        // Goes by the same time span after which send() turns from the direct way to the relay.
        return realNow() - peerKnownAt < punchSpan ? "Opening the way to the other player"
                                                   : "Meeting through the lobby's relay";
    }
    return {};
}

std::string OnlineDatagrams::pathText() const {
    switch (locked) {
    case Path::direct: return "directly to " + endpointText(peer);
    case Path::relay: return "through the lobby's relay at " + endpointText(lobby);
    case Path::none: break;
    }
    // Empty until a path is locked; the session's summary then leaves the path out.
    return {};
}

}  // namespace platform::net
