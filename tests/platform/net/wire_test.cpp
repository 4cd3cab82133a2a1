// The datagrams of play between two machines: every message survives the
// trip, and the decoder refuses whatever is off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/wire.h"

namespace {

namespace net = platform::net;
using Bytes = std::vector<std::uint8_t>;

// Sends datagrams through net::encode and net::decode and back, then spoils good ones in one way
// at a time and expects the decoder to return nothing. The sample built here is shared: the round
// trip uses it as it stands, and many of the refusal cases start from its encoded bytes or from a
// changed copy of its fields. Its values must stay consistent with one another, or those cases
// could be refused for some other reason than the one they name. The last test checks the
// keystroke rule directly.
net::Data SampleData() {
    net::Data d;
    d.secret = {0xdeadbeef, 0x12345678};
    d.sequence = 7;
    d.sentAtUs = 123456;
    d.echoUs = 12345;
    d.echoHeldUs = 99;
    d.started = true;
    d.held = true;
    d.inputDelayMs = 65;
    d.clock = 5'000'000'000;
    // The horizon is the clock plus the input delay: 5'000'000'000 ns and 65 ms make 5'065'000'000
    // ns.
    d.horizon = 5'065'000'000;
    d.keyCount = 9;
    d.keysReceived = 4;
    d.checkpoint = 250;
    d.checksum = 0x01020304;
    // First key 7 plus the two keys below makes 9, which is keyCount exactly; a case further down
    // lowers keyCount to 8 to break this.
    d.firstKey = 7;
    // Both keys have the same time, which the decoder accepts; only a step backwards is refused.
    d.keys = {{5'060'000'000, {'a', 0}}, {5'060'000'000, {0, 75}}};
    return d;
}

TEST(Wire, EveryMessageSurvivesTheTrip) {
    const std::vector<net::Message> messages = {
        {net::netVersion, net::Hello{42}},
        {net::netVersion, net::Welcome{{42, 43}}},
        {net::netVersion, net::Refuse{net::netVersion, 42}},
        {net::netVersion, SampleData()},
        {net::netVersion, net::Data{}},
        {net::netVersion, net::Goodbye{{42, 43}, net::GoodbyeReason::desync, 17, 5'000'000'000}},
        // Calls and refusals read at any version, so that a mismatch can be told.
        {net::netVersion + 1, net::Hello{42}},
        {net::netVersion + 1, net::Refuse{net::netVersion + 1, 42}},
        // The refusal of versions before 3, without the caller's nonce.
        {2, net::Refuse{2, 0}},
    };
    for (const net::Message& m : messages) {
        SCOPED_TRACE(m.body.index());
        const Bytes bytes = net::encode(m);
        ASSERT_LE(bytes.size(), net::maxDatagram);
        const auto back = net::decode(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->version, m.version);
        // Comparing a second encoding with the first covers the fields of each message type
        // without needing an equality operator.
        EXPECT_EQ(net::encode(*back), bytes);
    }
    // Equal bytes would not reveal a field that encode leaves out, so a few decoded values are
    // checked by name too.
    const auto data = std::get<net::Data>(net::decode(net::encode({net::netVersion, SampleData()}))->body);
    EXPECT_EQ(data.horizon, 5'065'000'000);
    EXPECT_TRUE(data.held);
    ASSERT_EQ(data.keys.size(), 2u);
    EXPECT_EQ(data.keys[1].key.scanCode, 75);
}

TEST(Wire, DecoderRefusesWhatIsOff) {
    const Bytes good = net::encode({net::netVersion, SampleData()});
    // A key takes ten bytes at the end of the datagram, eight for its time and two for its codes,
    // so two keys take 20. The byte at keysAt + 7 is then the last of the first key's time.
    const std::size_t keysAt = good.size() - 20;  // the first key's time
    const auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    // Changes the fields before encoding, so the datagram is well formed and only its values can
    // be at fault.
    const auto withData = [](const std::function<void(net::Data&)>& change) {
        net::Data d = SampleData();
        change(d);
        return net::encode({net::netVersion, d});
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {'Z', 'B', net::netVersion, 0}},
        {"not ours", with([](Bytes& b) { b[0] = 'X'; })},
        {"unknown type", with([](Bytes& b) { b[4] = 9; })},
        {"one byte short", with([](Bytes& b) { b.pop_back(); })},
        {"one byte over", with([](Bytes& b) { b.push_back(0); })},
        {"longer than a datagram", Bytes(net::maxDatagram + 1, 'Z')},
        {"data of another version", with([](Bytes& b) { b[2] = net::netVersion + 1; })},
        {"a state byte of 4", with([](Bytes& b) { b[29] = 4; })},
        {"a time past the range", with([keysAt](Bytes& b) { b[keysAt + 7] = 0x80; })},
        {"key times going backwards", withData([](net::Data& d) { d.keys[1].at = d.keys[0].at - 1; })},
        {"more keys than the stream holds", withData([](net::Data& d) { d.keyCount = 8; })},
        {"too many keys", withData([](net::Data& d) {
             // The stream's count is raised along with the keys, since the sample's 9 would not
             // cover them.
             d.keyCount = 100;
             d.keys.assign(net::maxKeysPerPacket + 1, {1, {'x', 0}});
         })},
        {"a control code no key makes", withData([](net::Data& d) { d.keys[0].key = {30, 0}; })},
        {"a character with a scan code", withData([](net::Data& d) { d.keys[0].key = {'a', 30}; })},
        {"a scan code no key makes", withData([](net::Data& d) { d.keys[0].key = {0, 74}; })},
        {"a code above the characters", withData([](net::Data& d) { d.keys[0].key = {200, 0}; })},
        {"a goodbye of no reason", [] {
             Bytes b = net::encode({net::netVersion, net::Goodbye{{1, 2}, net::GoodbyeReason::closed, 0}});
             // The reason follows the five header bytes and the eight of the secret.
             b[13] = 0;
             return b;
         }()},
        {"a refusal with a nonce of 0", [] {
             Bytes b = net::encode({net::netVersion, net::Refuse{net::netVersion, 1}});
             // The nonce starts after the header and a two-byte version; being 1, it becomes 0 by
             // clearing its lowest byte.
             b[7] = 0;
             return b;
         }()},
        {"a hello one byte long", [] {
             Bytes b = net::encode({net::netVersion, net::Hello{1}});
             b.push_back(0);
             return b;
         }()},
    };
    // Without this check a decoder that refused everything would pass the loop below.
    ASSERT_TRUE(net::decode(good).has_value());
    for (const Case& c : cases) EXPECT_FALSE(net::decode(c.bytes).has_value()) << c.what;
}

TEST(Wire, KeystrokesAreThoseAKeyboardMakes) {
    struct Case {
        platform::Keystroke key;
        bool real;
    };
    const std::vector<Case> cases = {
        {{'a', 0}, true},  {{'~', 0}, true},  {{13, 0}, true},  {{27, 0}, true},   {{1, 0}, true},
        {{0, 59}, true},   {{0, 68}, true},   {{0, 71}, true},  {{0, 83}, true},   {{0, 75}, true},
        {{0, 0}, false},   {{0, 69}, false},  {{0, 74}, false}, {{28, 0}, false},  {{127, 0}, false},
        {{'a', 1}, false}, {{0, 'a'}, false},
    };
    for (const Case& c : cases) {
        // The codes are cast to int so that a failure prints numbers and not raw characters.
        EXPECT_EQ(net::isKeystroke(c.key), c.real) << int(c.key.code) << " " << int(c.key.scanCode);
    }
}

}  // namespace
