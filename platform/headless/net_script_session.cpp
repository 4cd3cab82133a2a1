// The runner's clock in lockstep with another machine, paced in real time.
#include "platform/headless/net_script_session.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/headless/stop_signals.h"
#include "platform/realtime/real_clock.h"

namespace platform {

NetScriptSession::NetScriptSession(net::NetPlay& session, KeyTimeline& timeline, RecordingWriter* keyRecorder)
    : net(session), keys(timeline), recorder(keyRecorder) {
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
        stopIfSignalled();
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
        net.idle(std::clamp<Nanoseconds>(pacer.realAt(wake) - realNow(), 0, nsPerMs));
    }
}

int playScriptAgainstPeer(HeadlessHost& host, net::NetPlay& net, KeyTimeline& keys, const MatchRecording& recording,
                          void (*entry)()) {
    const auto say = [](const std::string& line) { std::fprintf(stderr, "zoltbikes-headless: %s\n", line.c_str()); };
    constexpr Nanoseconds startPoll = 100'000'000;
    // The session's keys as both sides fed them: the match, for the runner alone.
    std::optional<RecordingWriter> recorder;
    if (!recording.path.empty()) {
        recorder.emplace(recording.path, recording.given, std::vector<ComputerRequest>{});
        keys.observe([&recorder](const TimedKeystroke& entered) { recorder->entered(entered); });
    }
    std::string waiting = net.waitingText();
    say(waiting);
    while (!net.waitForStart(startPoll) && !net.end() && caughtStopSignal() == 0) {
        // A room's code comes once the lobby has made the room.
        if (net.waitingText() == waiting) continue;
        waiting = net.waitingText();
        say(waiting);
    }
    int code = sessionEndedCode;
    // A start that never became a match leaves no recording.
    const bool started = !net.end() && caughtStopSignal() == 0;
    if (!started && recorder) recorder->discard();
    if (started) {
        net.whileBlocked([](Nanoseconds) { stopIfSignalled(); });
        NetScriptSession session(net, keys, recorder ? &*recorder : nullptr);
        host.runInside(&session);
        code = runHeadless(host, entry);
        host.runInside(nullptr);
        if (recorder) recorder->ended(now(), host.endedByProgram());
    }
    say(net.summary());
    if (net.end()) {
        say(net.endText());
        code = sessionEndedCode;
    }
    return code;
}

}  // namespace platform
