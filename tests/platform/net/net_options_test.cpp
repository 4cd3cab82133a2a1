// Addresses and ports as the players type them.
#include <gtest/gtest.h>

#include "platform/net/net_options.h"

namespace {

namespace net = platform::net;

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
        std::uint16_t port = net::defaultPort;
        EXPECT_EQ(net::splitAddress(c.text, host, port), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
