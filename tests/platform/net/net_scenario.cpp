// The sides of a scenario: a session beside a program of keys, as the runner
// drives one.
#include "net_scenario.h"

#include <algorithm>

#include "platform/realtime/pacer.h"

namespace scenario {

namespace {

// The runner's work falls due this often, in program time.
constexpr Nanoseconds workInterval = 2 * ms;
// A side that is still at it by then has hung.
constexpr Nanoseconds giveUpAt = 120 * seconds;

net::NetOptions OptionsOf(net::Role role) {
    net::NetOptions options;
    options.role = role;
    options.address = "loopback";
    return options;
}

}  // namespace

Side::Side(net::LoopbackNetwork& on, net::Role side) : network(on), role(side) {
    keys.observe([this](const platform::TimedKeystroke& entered) {
        fed.push_back({entered.at, entered.key.code, entered.key.scanCode});
        for (std::size_t i = 0; i < page.size(); ++i) {
            page[i] = static_cast<std::uint8_t>(page[i] * 31 + entered.at / ms + entered.key.code + entered.key.scanCode + i + skew);
        }
    });
}

void Side::play() {
    if (startsAt > network.now()) network.sleepFor(startsAt - network.now());
    std::unique_ptr<net::NetPlay> session =
        net::NetPlay::over(OptionsOf(role), network.open(role), keys, "", *this);
    session->whileBlocked([this](Nanoseconds held) { longestHold = std::max(longestHold, held); });
    while (!session->waitForStart(10 * ms) && !session->end() && network.now() < giveUpAt) stopIfDue();
    if (!session->end()) runProgram(*session);
    end = session->end();
    endText = session->endText();
    summary = session->summary();
    endedAt = network.now();
    // A machine that died says nothing as it goes.
    if (diesAt && endedAt >= *diesAt) network.conditions(role == net::Role::host ? net::Role::join : net::Role::host, {.cut = true});
    session.reset();
}

void Side::runProgram(net::NetPlay& session) {
    startedAt = network.now();
    platform::Pacer pacer;
    pacer.anchor(0, startedAt);
    std::stable_sort(typing.begin(), typing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t typed = 0;
    try {
        for (Nanoseconds next = ms; next <= quitsAt && network.now() < giveUpAt; next += ms) {
            if (diesAt && network.now() >= *diesAt) return;
            clock = next;
            keys.feedDue(clock);
            while (typed < typing.size() && typing[typed].first <= clock) session.typed(typing[typed++].second);
            session.advanced(clock, pacer.realAt(clock));
            if (clock % workInterval != 0) continue;
            session.service();
            if (const Nanoseconds lose = session.takeHoldBack()) pacer.anchor(clock, pacer.realAt(clock) + lose);
            for (Nanoseconds left = pacer.sleepNeeded(clock, network.now()); left > 0;
                 left = pacer.realAt(clock) - network.now()) {
                session.idle(left);
            }
            stopIfDue();
        }
    } catch (const platform::ProgramStop&) {
        // The session ended the program; it says why.
    }
}

void Side::stopIfDue() {
    if (!stoppedAt || network.now() < *stoppedAt) return;
    stoppedAt.reset();
    network.sleepFor(stoppedFor);
}

void Match::run() {
    std::vector<std::function<void()>> actors = others;
    for (Side* side : {host.get(), join.get()}) {
        if (side) actors.push_back([side] { side->play(); });
    }
    network.run(actors);
}

void TypeAMatch(Match& match) {
    for (int i = 0; i < 40; ++i) {
        const Nanoseconds at = (100 + 97 * i) * ms;
        match.host->typing.push_back({at, {static_cast<std::uint8_t>(i % 3 ? 'a' : 'd'), 0}});
        match.join->typing.push_back({at + 13 * ms * (i % 4), {0, static_cast<std::uint8_t>(i % 2 ? 75 : 77)}});
    }
    match.host->typing.push_back({4500 * ms, {'6', 0}});  // player 2's key at the host: dropped
    match.join->typing.push_back({4500 * ms, {'a', 0}});  // player 1's key at the joiner: dropped
    match.host->typing.push_back({4600 * ms, {13, 0}});
    match.join->typing.push_back({4600 * ms, {13, 0}});  // both at once: player 1's first
}

}  // namespace scenario
