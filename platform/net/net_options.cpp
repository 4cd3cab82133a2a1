// Reading the options of play between two machines.
#include "platform/net/net_options.h"

#include <algorithm>
#include <cctype>

#include "platform/net/lobby_rules.h"

namespace platform::net {

namespace {

// The digit test rules out signs and spaces, and five digits at most keep std::stol within range
// (99999). `port` is written only on success, so a caller's default survives a refusal.
bool readPort(const std::string& text, bool zeroAllowed, std::uint16_t& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const long value = std::stol(text);
    if (value > 65535 || (value == 0 && !zeroAllowed)) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

// `at` must point at an argument. On success it is moved past all that was read. No result with
// `error` left alone means that the argument is not an option of play between machines; a bad one
// sets `error`.
std::optional<NetOptions> readNetOption(const std::vector<std::string>& args, std::size_t& at, std::string& error) {
    NetOptions options;
    if (args[at] == "--host") {
        options.role = Role::host;
        ++at;
        // The port is optional, so an argument that is not a port is left for the caller to read
        // and is no error here. Port 0 is accepted for a host only.
        if (at < args.size() && readPort(args[at], true, options.port)) ++at;
        return options;
    }
    if (args[at] == "--lobby") {
        error = "--lobby URL goes after --online [CODE]";
        return std::nullopt;
    }
    if (args[at] == "--online") {
        options.online = true;
        ++at;
        // Whatever follows without a leading "--" is taken as the room's code, so another word
        // there is an error and not skipped.
        if (at < args.size() && !args[at].starts_with("--")) {
            const std::optional<std::string> code = normalRoomCode(args[at]);
            if (!code) {
                error = "--online takes a room's code of 8 letters and digits, as ABCD-EFGH";
                return std::nullopt;
            }
            options.room = *code;
            ++at;
        }
        // A code means the room exists already and is to be joined; without one this side hosts.
        options.role = options.room.empty() ? Role::host : Role::join;
        std::string url = defaultLobby;
        if (at < args.size() && args[at] == "--lobby") {
            url = at + 1 < args.size() ? args[at + 1] : "";
            options.lobbyGiven = url;
            at += 2;
        }
        // Noted from the whole URL, because splitLobbyUrl() drops the scheme. A URL without a
        // scheme counts as not secure.
        options.lobbySecure = url.starts_with("https://") || url.starts_with("wss://");
        if (!splitLobbyUrl(url, options.lobbyHost, options.lobbyPort)) {
            error = "--lobby needs a URL, as http://HOST:PORT";
            return std::nullopt;
        }
        return options;
    }
    if (args[at] != "--join") return std::nullopt;
    options.role = Role::join;
    if (at + 1 >= args.size() || !splitAddress(args[at + 1], options.address, options.port)) {
        error = "--join needs ADDRESS or ADDRESS:PORT (port 1..65535)";
        return std::nullopt;
    }
    at += 2;
    return options;
}

// `port` keeps its value when the text names none, which splitLobbyUrl() relies on for its
// defaults. `host` may have been written even when the result is false.
bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    // An IPv6 address holds colons of its own: with a port it is written in
    // brackets, [::1]:47017; bare, it has no port.
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        // In "[::1]:47017" the bracket closes at 4, so the host is the 3 characters from 1 on,
        // "::1", and ":47017" is left. After the bracket only nothing or a colon and a port will
        // do.
        host = text.substr(1, close - 1);
        const std::string after = text.substr(close + 1);
        if (host.empty()) return false;
        return after.empty() || (after.starts_with(':') && readPort(after.substr(1), false, port));
    }
    const std::size_t colon = text.find(':');
    // Two colons or more without brackets mean a bare IPv6 address, whose last group must not be
    // read as a port.
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
        host = text;
        return true;
    }
    host = text.substr(0, colon);
    if (host.empty()) return false;
    return colon == std::string::npos || readPort(text.substr(colon + 1), false, port);
}

namespace {

// Puts back the brackets that splitAddress() took off an IPv6 host; without them the port's colon
// would look like part of the address.
std::string lobbyAuthority(const NetOptions& options) {
    const std::string host =
        options.lobbyHost.find(':') != std::string::npos ? "[" + options.lobbyHost + "]" : options.lobbyHost;
    return host + ":" + std::to_string(options.lobbyPort);
}

}  // namespace

std::string lobbyWebSocketUrl(const NetOptions& options) {
    return (options.lobbySecure ? "wss://" : "ws://") + lobbyAuthority(options) + "/lobby";
}

std::string lobbyPageUrl(const NetOptions& options) {
    return (options.lobbySecure ? "https://" : "http://") + lobbyAuthority(options) + "/";
}

std::optional<std::string> normalRoomCode(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        // Dashes are dropped wherever they stand, so "abcd-efgh" and "ab-cdefgh" both become
        // "ABCDEFGH" before the length and alphabet are checked. The cast matters because
        // std::toupper is undefined for negative char values.
        if (c != '-') code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const bool isCode = code.size() == roomCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
        return roomCodeAlphabet.find(c) != std::string_view::npos;
    });
    if (!isCode) return std::nullopt;
    return code;
}

std::string dashedRoomCode(const std::string& code) {
    return code.size() == roomCodeLength ? code.substr(0, 4) + "-" + code.substr(4) : code;
}

bool splitLobbyUrl(const std::string& url, std::string& host, std::uint16_t& port) {
    std::string rest = url;
    port = 8000;
    for (const auto& [scheme, schemePort] : {std::pair<std::string, std::uint16_t>{"http://", 80},
                                             {"ws://", 80},
                                             {"https://", 443},
                                             {"wss://", 443}}) {
        if (rest.starts_with(scheme)) {
            rest = rest.substr(scheme.size());
            port = schemePort;
            break;
        }
    }
    rest = rest.substr(0, rest.find('/'));
    return splitAddress(rest, host, port);
}

}  // namespace platform::net
