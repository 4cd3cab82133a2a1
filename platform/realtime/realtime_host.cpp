// The real-time hosts' work loop and wait for a key.
#include "platform/realtime/realtime_host.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"

namespace platform {

void RealtimeHost::clockAdvanced(Nanoseconds now) {
    if (stepPartner) stepPartner->advanced(now, pacer.realAt(now));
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
    if (stepPartner) servicePartner(now);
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
            Nanoseconds reached = pacer.virtualAt(realNow());
            // Against another machine, no further than both sides' keys are known.
            if (stepPartner) reached = std::min(reached, stepPartner->runLimit());
            // The picture drawn last is latched at the first retrace of the wait.
            const Nanoseconds wakeAt = lastLatchAt < waitBegan ? nextRetraceAt : reached + idleWake;
            auto timeout = keys.lookWhileWaiting(pacer, reached, wakeAt);
            if (!timeout) continue;
            if (stepPartner) timeout = std::min(*timeout, ClockPartner::pollInterval);
            waitAtMost(*timeout);
            if (stepPartner) servicePartner(now());
        }
    } catch (...) {
        waiting = false;
        throw;
    }
    waiting = false;
}

void RealtimeHost::servicePartner(Nanoseconds now) {
    stepPartner->service();
    if (const Nanoseconds lose = stepPartner->takeHoldBack()) pacer.anchor(now, pacer.realAt(now) + lose);
    partnerServiced();
}

bool RealtimeHost::openDisplay(int, int, std::string&) { return true; }

void RealtimeHost::displayModeChanged() {
    nextRetraceAt = nextRetrace(now(), retraceHz());
    nextWorkAt = std::min(nextWorkAt, nextRetraceAt);
}

}  // namespace platform
