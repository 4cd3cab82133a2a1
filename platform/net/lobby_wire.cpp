// The lobby's datagrams for desktops, byte by byte.
#include "platform/net/lobby_wire.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::net {

namespace {

// Builds and reads the small binary messages exchanged with the lobby and between peers. Each
// starts with two letters, a version and a type; requests and relays add a token and then their
// content. Decoding takes nothing on trust: a wrong size or value yields no answer, so callers act
// only on whole messages.
constexpr std::size_t headerBytes = 4;

std::vector<std::uint8_t> header(LobbyType type) {
    return {'Z', 'L', lobbyWireVersion, static_cast<std::uint8_t>(type)};
}

// The length is checked as well as the letters, since an empty text would pass all_of.
bool isCode(std::string_view text) {
    return text.size() == roomCodeLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return roomCodeAlphabet.find(c) != std::string_view::npos; });
}

// `size` bytes: the header and the token, then `rest` (cut to fit), then zeros.
std::vector<std::uint8_t> withToken(LobbyType type, const LobbyToken& token, std::span<const std::uint8_t> rest,
                                    std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    const std::vector<std::uint8_t> head = header(type);
    // `size` must cover the header and the token, because these copies are not cut.
    const auto afterToken = std::copy(token.begin(), token.end(), std::copy(head.begin(), head.end(), bytes.begin()));
    std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), bytes.end() - afterToken), afterToken);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodeRequest(LobbyType type, const LobbyToken& token, const std::string& room) {
    const std::span<const std::uint8_t> name(reinterpret_cast<const std::uint8_t*>(room.data()), room.size());
    // Requests have one fixed size whatever the room; an empty room leaves zeros after the token.
    return withToken(type, token, name, lobbyRequestBytes);
}

std::vector<std::uint8_t> encodeRelay(const LobbyToken& token, std::span<const std::uint8_t> payload) {
    // Sized to the payload exactly, so nothing is cut or padded.
    return withToken(LobbyType::relay, token, payload, headerBytes + token.size() + payload.size());
}

std::vector<std::uint8_t> encodePunch() { return header(LobbyType::punch); }

bool isPunch(std::span<const std::uint8_t> datagram) {
    const std::vector<std::uint8_t> punch = encodePunch();
    // The four-iterator form compares lengths too, so a longer datagram that merely begins like a
    // punch is not one.
    return std::equal(datagram.begin(), datagram.end(), punch.begin(), punch.end());
}

std::optional<LobbyAnswer> decodeAnswer(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < headerBytes || datagram[0] != 'Z' || datagram[1] != 'L' || datagram[2] != lobbyWireVersion) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> body = datagram.subspan(headerBytes);
    LobbyAnswer answer;
    // May hold a value that names no type; the switch's default turns it away.
    answer.type = static_cast<LobbyType>(datagram[3]);
    // Reads roomCodeLength bytes unchecked, so the cases test the body's size first and rely on ||
    // to stop there.
    const auto room = [&] {
        answer.room.assign(body.begin(), body.begin() + roomCodeLength);
        return isCode(answer.room);
    };
    switch (answer.type) {
    case LobbyType::created:
        if (body.size() != roomCodeLength + 2 || !room()) return std::nullopt;
        // Low byte first: 0x2C then 0x01 is 300 seconds.
        answer.waitSeconds = static_cast<std::uint16_t>(body[8] | body[9] << 8);
        return answer;
    case LobbyType::joined:
        if (body.size() != roomCodeLength || !room()) return std::nullopt;
        return answer;
    case LobbyType::peer: {
        // Player, address family, 16 address bytes and a two-byte port: 20 in all.
        if (body.size() != 1 + 1 + 16 + 2) return std::nullopt;
        answer.player = body[0];
        answer.peer.family = body[1];
        std::copy(body.begin() + 2, body.begin() + 18, answer.peer.bytes.begin());
        answer.peer.port = static_cast<std::uint16_t>(body[18] | body[19] << 8);
        // An IPv4 address fills the first four bytes, and the other twelve must be zero. Family 6
        // may use all sixteen.
        const bool v4Padded = std::all_of(answer.peer.bytes.begin() + 4, answer.peer.bytes.end(),
                                          [](std::uint8_t b) { return b == 0; });
        if ((answer.player != 1 && answer.player != 2) || answer.peer.port == 0) return std::nullopt;
        if (answer.peer.family != 6 && !(answer.peer.family == 4 && v4Padded)) return std::nullopt;
        return answer;
    }
    case LobbyType::refused:
        // The range check comes before the cast, so reason is always below lobbyRefusalCount.
        if (body.size() != 1 || body[0] >= lobbyRefusalCount) return std::nullopt;
        answer.reason = static_cast<LobbyRefusal>(body[0]);
        return answer;
    case LobbyType::relayed:
        if (body.size() > largestRelayed) return std::nullopt;
        answer.payload.assign(body.begin(), body.end());
        return answer;
    case LobbyType::peerLeft:
    case LobbyType::expired:
    case LobbyType::waiting:
        if (!body.empty()) return std::nullopt;
        return answer;
    // Types that are only sent, such as relay, end here too.
    default: return std::nullopt;
    }
}

// Typing abcd-2345 gives ABCD2345. Dashes may stand anywhere, but a space or a letter outside the
// alphabet makes the code invalid.
std::optional<std::string> normalRoomCode(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        if (c != '-') code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (!isCode(code)) return std::nullopt;
    return code;
}

}  // namespace platform::net
