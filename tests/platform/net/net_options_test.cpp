// Addresses and ports as the players type them.
#include <gtest/gtest.h>

#include "platform/net/net_options.h"

namespace {

namespace net = platform::net;

// A lone colon splits host from port, but text with several, such as fe80::1:2, is all host, so an
// IPv6 address needs brackets to carry a port: [::1]:5000 gives ::1 and 5000. A colon with nothing
// after it is refused, not read as the default port.
TEST(NetOptions, AddressesSplitIntoHostAndPort) {
    const struct {
        const char* text;
        bool valid;
        const char* host;
        int port;
    } cases[] = {
        {"10.0.0.2", true, "10.0.0.2", net::defaultPort},
        {"10.0.0.2:5000", true, "10.0.0.2", 5000},
        {"pc.local:65535", true, "pc.local", 65535},
        {"pc.local:0", false, "", 0},
        {"pc.local:65536", false, "", 0},
        {"pc.local:", false, "", 0},
        {"pc.local:12a", false, "", 0},
        {":5000", false, "", 0},
        {"", false, "", 0},
        {"::1", true, "::1", net::defaultPort},
        {"fe80::1:2", true, "fe80::1:2", net::defaultPort},
        {"[::1]:5000", true, "::1", 5000},
        {"[2001:db8::7]", true, "2001:db8::7", net::defaultPort},
        {"[::1]5000", false, "", 0},
        {"[::1]:", false, "", 0},
        {"[::1", false, "", 0},
        {"[]:5000", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        // Starts at the default, so a row without a port passes whether splitAddress writes the
        // port or leaves it alone.
        std::uint16_t port = net::defaultPort;
        EXPECT_EQ(net::splitAddress(c.text, host, port), c.valid) << c.text;
        // After a refusal host and port are not looked at; the "" and 0 in those rows are fillers.
        if (!c.valid) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

// Each row is read from its first argument, so the last one, with --lobby ahead of --online, is
// refused.
TEST(NetOptions, OnlineMakesOrJoinsARoomOfALobby) {
    const struct {
        std::vector<std::string> args;
        bool valid;
        net::Role role;
        const char* room;
        const char* webSocket;
        const char* page;
    } cases[] = {
        {{"--online"}, true, net::Role::host, "", "ws://127.0.0.1:8000/lobby", "http://127.0.0.1:8000/"},
        {{"--online", "abcd-efgh"}, true, net::Role::join, "ABCDEFGH", "ws://127.0.0.1:8000/lobby", "http://127.0.0.1:8000/"},
        {{"--online", "--lobby", "https://lobby.example/x"}, true, net::Role::host, "", "wss://lobby.example:443/lobby",
         "https://lobby.example:443/"},
        {{"--online", "ABCDEFGH", "--lobby", "ws://[::1]:9000/lobby"}, true, net::Role::join, "ABCDEFGH",
         "ws://[::1]:9000/lobby", "http://[::1]:9000/"},
        {{"--online", "--lobby", "10.0.0.1"}, true, net::Role::host, "", "ws://10.0.0.1:8000/lobby", "http://10.0.0.1:8000/"},
        {{"--online", "--lobby", "udp://10.0.0.1:7000"}, false, net::Role::host, "", "", ""},  // no UDP lobby any more
        {{"--online", "ABCD-EFG1"}, false, net::Role::host, "", "", ""},  // 1 is not in codes
        {{"--online", "ABC"}, false, net::Role::host, "", "", ""},
        {{"--online", "--lobby"}, false, net::Role::host, "", "", ""},
        {{"--lobby", "http://x", "--online"}, false, net::Role::host, "", "", ""},
    };
    for (const auto& c : cases) {
        std::size_t at = 0;
        std::string error;
        const auto options = net::readNetOption(c.args, at, error);
        EXPECT_EQ(options.has_value(), c.valid) << c.args.back();
        if (!c.valid) {
            // A refusal must also say why.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_TRUE(options->online);
        // The index must end past everything the option took: 4 for --online ABCDEFGH --lobby and
        // its address.
        EXPECT_EQ(at, c.args.size());
        EXPECT_EQ(options->role, c.role);
        // The room comes back in one form, abcd-efgh as ABCDEFGH, and is empty for a host.
        EXPECT_EQ(options->room, c.room);
        EXPECT_EQ(net::lobbyWebSocketUrl(*options), c.webSocket);
        EXPECT_EQ(net::lobbyPageUrl(*options), c.page);
    }
}

}  // namespace
