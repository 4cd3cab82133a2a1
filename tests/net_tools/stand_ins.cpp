// The stand-ins' ways of breaking the rules.
#include "stand_ins.h"

namespace stand_in {

namespace {

constexpr Nanoseconds ms = platform::nsPerMs;

}  // namespace

std::optional<net::Secret> Meet(net::Datagrams& way) {
    for (int tries = 0; tries < 50; ++tries) {
        way.send(net::encode({net::netVersion, net::Hello{12345}}));
        const auto reply = way.receive(100 * ms);
        const auto message = reply ? net::decode(*reply) : std::nullopt;
        if (message && std::holds_alternative<net::Welcome>(message->body)) {
            net::Data data;
            data.secret = std::get<net::Welcome>(message->body).secret;
            data.sequence = 1;
            way.send(net::encode({net::netVersion, data}));
            return data.secret;
        }
    }
    return std::nullopt;
}

void SendGarbage(net::Datagrams& way, Clock& clock, Nanoseconds span) {
    if (!Meet(way)) return;
    std::mt19937 random(7);
    for (const Nanoseconds end = clock.now() + span; clock.now() < end; clock.sleepFor(10 * ms)) {
        Bytes bytes(random() % 200);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        // Half of it looks like ours at a glance.
        if (random() % 2) bytes.insert(bytes.begin(), {'Z', 'B', net::netVersion, 0, 4});
        way.send(bytes);
    }
}

void BreakRules(net::Datagrams& way, Clock& clock, Nanoseconds span) {
    const std::optional<net::Secret> secret = Meet(way);
    if (!secret) return;
    net::Data data;
    data.secret = *secret;
    data.keyCount = 1;  // a side that has not started has no keys
    data.sequence = 1;  // Meet's
    for (const Nanoseconds end = clock.now() + span; clock.now() < end; clock.sleepFor(10 * ms)) {
        ++data.sequence;
        way.send(net::encode({net::netVersion, data}));
    }
}

std::optional<std::uint16_t> CallAsAnotherVersion(net::Datagrams& way) {
    for (int i = 0; i < 50; ++i) {
        way.send(net::encode({net::netVersion + 1, net::Hello{777}}));
        if (const auto reply = way.receive(100 * ms)) {
            const auto message = net::decode(*reply);
            if (message && std::holds_alternative<net::Refuse>(message->body)) {
                return std::get<net::Refuse>(message->body).version;
            }
        }
    }
    return std::nullopt;
}

void AnswerAsAnotherVersion(net::Datagrams& way, Clock& clock, Nanoseconds until) {
    while (clock.now() < until) {
        const auto call = way.receive(100 * ms);
        const auto message = call ? net::decode(*call) : std::nullopt;
        if (message && std::holds_alternative<net::Hello>(message->body)) {
            const std::uint32_t caller = std::get<net::Hello>(message->body).joiner;
            way.send(net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1, caller}}));
        }
    }
}

std::vector<Bytes> StrangersPackets(std::mt19937& random) {
    const auto guess = [&] { return static_cast<std::uint32_t>(random()) | 1u; };
    net::Data data;
    data.secret = {guess(), guess()};
    data.sequence = guess();
    data.started = true;
    return {
        net::encode({2, net::Refuse{2, 0}}),
        net::encode({net::netVersion + 1, net::Refuse{net::netVersion + 1, guess()}}),
        net::encode({net::netVersion, net::Goodbye{{guess(), guess()}, net::GoodbyeReason::desync, 0, 0}}),
        net::encode({net::netVersion, net::Goodbye{{guess(), guess()}, net::GoodbyeReason::closed, 0, 0}}),
        net::encode({net::netVersion, data}),
        net::encode({net::netVersion, net::Welcome{{guess(), guess()}}}),
        net::encode({net::netVersion + 1, net::Hello{guess()}}),
    };
}

}  // namespace stand_in
