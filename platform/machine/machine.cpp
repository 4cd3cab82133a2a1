// The emulated PC's state outside graphics: the clock, the attached host,
// the BIOS keyboard buffer, the speaker and the random generator.
#include "platform/machine/machine.h"

#include <cstdio>
#include <limits>

#include "platform/machine/bot_protocol.h"
#include "platform/machine/machine_state.h"

namespace platform {

namespace {

// Holds the one emulated machine and the operations on it. Costs move the virtual clock, and an
// advance that reaches heededFrom lands in heedClock, which serves the attached feed and then the
// host. Keystrokes of persons and computer riders share one ring, the computer's at the front.
// startMachine replaces the whole state, so rider and bot choices must come after it.
NullHost detachedHost;
ClockFeed* attachedFeed = nullptr;

}  // namespace

constinit Machine machineState;

// The feed, the bot key observer and the program name live outside Machine and so survive a
// restart. updateHeededFrom then fits the fresh heededFrom to a feed still attached.
void startMachine(Host& host) {
    Machine& m = machine();
    m = Machine{};
    m.host = &host;
    updateHeededFrom();
    resetGraphics();
}

int runProgram(Host& host, const std::function<void()>& entry) {
    startMachine(host);
    try {
        entry();
    } catch (const ProgramStop& stop) {
        // A stop by the host gives 0 whatever exitCode holds. Exceptions other than ProgramStop
        // pass on to the caller.
        return stop.byHost ? 0 : stop.exitCode;
    }
    return 0;
}

Host& currentHost() {
    Host* host = machine().host;
    return host ? *host : detachedHost;
}

Nanoseconds now() { return machine().clock; }

void chargeTime(Nanoseconds cost) { chargeClock(cost); }

void advanceClockTo(Nanoseconds when) { moveClockTo(when); }

void heedClock() {
    const Machine& m = machine();
    if (attachedFeed) attachedFeed->feedDue(m.clock);
    // Tested here as well because an attached feed brings every advance this far, even while the
    // host has asked for quiet.
    if (m.clock >= m.hostQuietUntil) currentHost().clockAdvanced(m.clock);
}

void updateHeededFrom() {
    Machine& m = machine();
    // The minimum makes the comparison in moveClockTo true at every advance, so the feed misses
    // none.
    m.heededFrom = attachedFeed ? std::numeric_limits<Nanoseconds>::min() : m.hostQuietUntil;
}

void quietUntil(Nanoseconds when) {
    machine().hostQuietUntil = when;
    updateHeededFrom();
}

void attachClockFeed(ClockFeed* feed) {
    attachedFeed = feed;
    updateHeededFrom();
}

ClockFeed* attachedClockFeed() { return attachedFeed; }

// Asks for quiet at the first call, so that later advances skip the host.
void NullHost::clockAdvanced(Nanoseconds) { quietUntil(std::numeric_limits<Nanoseconds>::max()); }

namespace {

BufferedKey& slot(KeyBuffer& keys, std::size_t index) { return keys.slots[(keys.first + index) % keys.slots.size()]; }

}  // namespace

bool pushKeystroke(Keystroke key) {
    KeyBuffer& keys = machine().keys;
    // Counts the person's keys alone, so waiting computer keys never cause a drop.
    if (keys.count - keys.byComputer == keyBufferSize) return false;
    slot(keys, keys.count++) = {key, false};
    return true;
}

bool pushComputerKeystroke(Keystroke key) {
    KeyBuffer& keys = machine().keys;
    if (keys.byComputer == computerKeySlots) return false;
    // One slot before the front, then past the computer keys already there.
    keys.first = (keys.first + keys.slots.size() - 1) % keys.slots.size();
    // With C1 and P1 waiting, the step back gives gap, C1, P1. The shift moves C1 into the gap and
    // the new C2 takes slot 1: C1, C2, P1.
    for (std::size_t i = 0; i < keys.byComputer; ++i) slot(keys, i) = slot(keys, i + 1);
    slot(keys, keys.byComputer) = {key, true};
    ++keys.count;
    ++keys.byComputer;
    return true;
}

std::optional<BufferedKey> popKeystroke() {
    KeyBuffer& keys = machine().keys;
    if (keys.count == 0) return std::nullopt;
    const BufferedKey key = slot(keys, 0);
    keys.first = (keys.first + 1) % keys.slots.size();
    --keys.count;
    if (key.byComputer) --keys.byComputer;
    return key;
}

bool keyboardEmpty() {
    const Machine& m = machine();
    return m.keys.count == 0 && !m.pendingScanCode;
}

int speakerHz() { return machine().speakerHz; }

void chooseComputerRider(int player, ComputerChoice choice) { machine().computerRiders[player] = choice; }

ComputerChoice computerRider(int player) { return machine().computerRiders[player]; }

void chooseBotRider(int player, BotSteering* bot) { machine().bots[player] = bot; }

namespace {

// Its turns come from the recording's keys.
struct ReplayedBot : BotSteering {
    BotAnswer decide(const BotSight&) override { return BotAnswer::straight; }
};
ReplayedBot replayedBot;

std::function<void(Nanoseconds, Keystroke)> botKeyObserver;

}  // namespace

void chooseReplayedBots(const std::vector<int>& players) {
    for (const int player : players) chooseBotRider(player, &replayedBot);
}

void observeBotKeys(std::function<void(Nanoseconds at, Keystroke key)> observer) { botKeyObserver = std::move(observer); }

bool pushBotKeystroke(Keystroke key) {
    // A dropped key returns before the observer hears of it, so a recorder gets only keys that
    // entered the buffer.
    if (!pushComputerKeystroke(key)) return false;
    if (botKeyObserver) botKeyObserver(now(), key);
    return true;
}

namespace {
const char* nameOfProgram = "zoltbikes";
}  // namespace

// Keeps the pointer, not a copy: the text must outlive its last use.
void setProgramName(const char* name) { nameOfProgram = name; }
const char* programName() { return nameOfProgram; }

void failGraphicsNotInitialized(const std::string& why) {
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", programName(), why.c_str());
    throw ProgramStop{1, false};
}

}  // namespace platform
