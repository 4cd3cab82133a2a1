// The keyboard, speaker, pause, random and exit services on the emulated PC.
#include "platform/machine/services.h"

#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/timing_model.h"

using platform::machine;
namespace timing = platform::timing;

// Carries out the game's service calls on the shared machine state. Those that take time charge
// the virtual clock, which also clears pollingForKey, so only two keyWaiting calls in a row can
// block. Keys come from the machine's buffer, and when it is empty the host is asked to wait for
// one.
bool keyWaiting() {
    // Read before chargeTime, which clears the flag.
    const bool pollingBefore = machine().pollingForKey;
    platform::chargeTime(timing::keyboardCallNs);
    if (platform::keyboardEmpty() && pollingBefore) {
        // Nothing but a key can change the answer: block until one comes.
        while (platform::keyboardEmpty()) platform::currentHost().waitForKeystroke();
    }
    const bool waiting = !platform::keyboardEmpty();
    machine().pollingForKey = !waiting;
    return waiting;
}

std::uint8_t readKeyCode() {
    platform::chargeTime(timing::keyboardCallNs);
    platform::Machine& m = machine();
    if (m.pendingScanCode) {
        // A computer rider's keys are all one-code keys.
        m.lastCodeByComputer = false;
        const std::uint8_t scanCode = *m.pendingScanCode;
        m.pendingScanCode.reset();
        return scanCode;
    }
    while (platform::keyboardEmpty()) platform::currentHost().waitForKeystroke();
    // No scan code is pending here, so a keyboard that is not empty means a keystroke is in the
    // buffer.
    const platform::BufferedKey buffered = *platform::popKeystroke();
    m.lastCodeByComputer = buffered.byComputer;
    // A key with code 0 and scan code 75 gives 0 now and 75 on the next call.
    if (buffered.key.code == 0) m.pendingScanCode = buffered.key.scanCode;
    return buffered.key.code;
}

void flushKeys() {
    platform::chargeTime(timing::keyboardCallNs);
    platform::Machine& m = machine();
    m.pendingScanCode.reset();
    while (platform::popKeystroke()) {
    }
}

void waitMilliseconds(std::uint16_t ms) { platform::chargeTime(ms * platform::nsPerMs); }

void speakerTone(std::uint16_t hz) {
    if (hz > 18) {
        machine().speakerHz = hz;
        // Told before the charge, so the change carries the time at which the call began.
        platform::currentHost().speakerChanged(platform::now(), hz);
    }
    platform::chargeTime(timing::speakerCallNs);
}

void speakerOff() {
    machine().speakerHz = 0;
    platform::currentHost().speakerChanged(platform::now(), 0);
    platform::chargeTime(timing::speakerCallNs);
}

int randomBelow(int n) {
    platform::chargeTime(timing::randomCallNs);
    std::uint32_t& state = machine().randomState;
    // Wraps modulo 2^32. From state 0 the first call makes 1, whose high half gives 0; the second
    // makes 134775814, whose high half is 2056, so n = 10 gives 6. n must be at least 1.
    state = state * 134775813u + 1u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
}

void exitProgram(int code) { throw platform::ProgramStop{code, false}; }
