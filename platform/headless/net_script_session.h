// The runner against another machine: the script's keys are this side's
// player's, typed in real time, and the program runs in lockstep with the
// peer's, paced like the window's, so that two runners on two machines (or
// on one) play one match.
#pragma once

#include <filesystem>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/machine/key_timeline.h"
#include "platform/net/net_play.h"
#include "platform/realtime/pacer.h"
#include "platform/scripts/recording_writer.h"

namespace platform {

class NetScriptSession : public LiveSession {
public:
    // `net` has started; `keys` is the timeline it feeds, attached to the
    // machine; `recorder`, if any, hears of the clock.
    NetScriptSession(net::NetPlay& net, KeyTimeline& keys, RecordingWriter* recorder);

    void typed(Keystroke key) override { net.typed(key); }
    void advanced(Nanoseconds now) override;
    void idleUntil(Nanoseconds until) override;
    bool keysOnTheWay() const override { return net.keysOnTheWay(); }

private:
    // Real work happens this often at most, in virtual time.
    static constexpr Nanoseconds workInterval = 2'000'000;

    net::NetPlay& net;
    KeyTimeline& keys;
    RecordingWriter* recorder;
    Pacer pacer;
    Nanoseconds nextWorkAt = 0;
};

// Where the keys of a match against another machine are recorded (none
// when `path` is empty), and the options that made it, for the header.
struct MatchRecording {
    std::filesystem::path path;
    std::string given;
};

// The runner's exit code when the session, not the program, ended the run.
constexpr int sessionEndedCode = 3;

// Runs `host`'s script as this side's player in `net`'s session, from the
// wait for the peer to the end: the program's exit code, or
// sessionEndedCode. `keys` is the timeline `net` feeds, attached to the
// machine. What the runner says goes to standard error.
int playScriptAgainstPeer(HeadlessHost& host, net::NetPlay& net, KeyTimeline& keys, const MatchRecording& recording,
                          void (*entry)());

}  // namespace platform
