// The runner's clock in lockstep with another machine, paced in real time.
#include "platform/headless/net_script_session.h"

#include <algorithm>

#include "platform/realtime/real_clock.h"

namespace platform {

// Keeps virtual time in step with real time from the anchor set here. advanced handles each clock
// step while the program runs, and idleUntil moves the clock itself while the program waits for a
// key.
NetScriptSession::NetScriptSession(net::NetPlay& net, KeyTimeline& keys, SessionRecorder* recorder)
    : net(net), keys(keys), recorder(recorder) {
    pacer.anchor(now(), realNow());
}

void NetScriptSession::advanced(Nanoseconds now) {
    net.advanced(now, pacer.realAt(now));
    if (now < nextWorkAt) return;
    nextWorkAt = now + workInterval;
    if (recorder) recorder->clockAt(now);
    net.service();
    // Moving the anchor by lose puts the same virtual time later in real time, so the sleep below
    // grows.
    if (const Nanoseconds lose = net.takeHoldBack()) pacer.anchor(now, pacer.realAt(now) + lose);
    for (Nanoseconds left = pacer.sleepNeeded(now, realNow()); left > 0; left = pacer.realAt(now) - realNow()) {
        net.idle(left);
    }
}

void NetScriptSession::idleUntil(Nanoseconds until) {
    while (keyboardEmpty() && now() < until) {
        net.service();
        const Nanoseconds target = std::min({until, pacer.virtualAt(realNow()), net.runLimit()});
        // The wait ends exactly at the key's stamp, as a replay's will.
        const std::optional<Nanoseconds> due = keys.nextAt();
        if (due && *due <= target) {
            advanceClockTo(*due);
            continue;
        }
        advanceClockTo(target);
        const Nanoseconds wake = std::min(until, due.value_or(until));
        // Idles towards the next key or the end, but at most 1 ms, so the network is served again
        // soon.
        net.idle(std::clamp<Nanoseconds>(pacer.realAt(wake) - realNow(), 0, nsPerMs));
    }
}

}  // namespace platform
