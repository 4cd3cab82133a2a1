// The real-time hosts' work loop and wait for a key.
#include "platform/realtime/realtime_host.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"

namespace platform {

void RealtimeHost::clockAdvanced(Nanoseconds now) {
    advancing(now);
    // Called for every graphics call: all but a few return here.
    keys.clockAdvanced(now);
    if (now >= nextWorkAt) work(now);
}

void RealtimeHost::work(Nanoseconds now) {
    if (now >= nextRetraceAt) {
        retraceDue(nextRetraceAt);
        latchRetrace(now);
        nextRetraceAt = nextRetrace(now, retraceHz());
    }
    nextWorkAt = std::min(nextRetraceAt, now + workInterval);
    everyWork(now);
    keys.markTime(now);
    if (!waiting) runningWork(now);
}

void RealtimeHost::latchRetrace(Nanoseconds now) {
    lastLatchAt = now;
    if (latch.latch()) show(latch.frame());
}

void RealtimeHost::waitForKeystroke() {
    waiting = true;
    const Nanoseconds waitBegan = now();
    try {
        while (keyboardEmpty()) {
            const Nanoseconds reached = waitLimit(pacer.virtualAt(realNow()));
            // The picture drawn last is latched at the first retrace of the wait.
            const Nanoseconds wakeAt = lastLatchAt < waitBegan ? nextRetraceAt : reached + idleWake;
            if (const auto timeout = keys.lookWhileWaiting(pacer, reached, wakeAt)) waitAtMost(*timeout);
        }
    } catch (...) {
        waiting = false;
        throw;
    }
    waiting = false;
}

bool RealtimeHost::openDisplay(int, int, std::string&) { return true; }

void RealtimeHost::displayModeChanged() {
    nextRetraceAt = nextRetrace(now(), retraceHz());
    nextWorkAt = std::min(nextWorkAt, nextRetraceAt);
}

}  // namespace platform
