// The emulated PC's state outside graphics: the clock, the attached host,
// the BIOS keyboard buffer, the speaker and the random generator.
#include "platform/machine/machine.h"

#include <cstdio>
#include <limits>

#include "platform/machine/machine_state.h"

namespace platform {

namespace {

NullHost detachedHost;
ClockFeed* attachedFeed = nullptr;

}  // namespace

constinit Machine machineState;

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
    if (m.clock >= m.hostQuietUntil) currentHost().clockAdvanced(m.clock);
}

void updateHeededFrom() {
    Machine& m = machine();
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

void NullHost::clockAdvanced(Nanoseconds) { quietUntil(std::numeric_limits<Nanoseconds>::max()); }

namespace {

bool bufferKey(BufferedKey key) {
    KeyBuffer& keys = machine().keys;
    if (keys.count == keys.slots.size()) return false;
    keys.slots[(keys.first + keys.count) % keys.slots.size()] = key;
    ++keys.count;
    return true;
}

}  // namespace

bool pushKeystroke(Keystroke key) { return bufferKey({key, false}); }

bool pushComputerKeystroke(Keystroke key) { return bufferKey({key, true}); }

std::optional<BufferedKey> popKeystroke() {
    KeyBuffer& keys = machine().keys;
    if (keys.count == 0) return std::nullopt;
    const BufferedKey key = keys.slots[keys.first];
    keys.first = (keys.first + 1) % keys.slots.size();
    --keys.count;
    return key;
}

bool keyboardEmpty() {
    const Machine& m = machine();
    return m.keys.count == 0 && !m.pendingScanCode;
}

int speakerHz() { return machine().speakerHz; }

void chooseComputerRider(int player, ComputerChoice choice) { machine().computerRiders[player] = choice; }

ComputerChoice computerRider(int player) { return machine().computerRiders[player]; }

void failGraphicsNotInitialized(const std::string& why) {
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", why.c_str());
    throw ProgramStop{1, false};
}

}  // namespace platform
