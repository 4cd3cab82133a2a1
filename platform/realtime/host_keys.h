// A real-time host's keys for one run: the key timeline the machine
// feeds from, filled by the keyboard as keys are heard or, in a replay, from
// the recording (the keyboard then does nothing), and every keystroke that
// enters the buffer recorded when asked.
#pragma once

#include <optional>

#include "platform/machine/key_timeline.h"
#include "platform/realtime/pacer.h"
#include "platform/scripts/recording.h"
#include "platform/scripts/recording_writer.h"

namespace platform {

// What a run does with its keys: records them into `recorder`, or plays
// `replay`'s instead of the keyboard's and stops where it ends.
struct RecordOrReplay {
    RecordingWriter* recorder = nullptr;
    Recording* replay = nullptr;
};

class HostKeys {
public:
    // Attaches its timeline to the machine, until destroyed.
    explicit HostKeys(RecordOrReplay keyUse);
    ~HostKeys();
    HostKeys(const HostKeys&) = delete;
    HostKeys& operator=(const HostKeys&) = delete;

    KeyTimeline& timeline() { return keys; }
    bool replaying() const { return replay; }
    // A keystroke heard when the host's real clock stood for `heardAt`.
    void heard(Keystroke stroke, Nanoseconds heardAt);
    // Every clock advance: a replay ends at the first that reaches its end.
    void clockAdvanced(Nanoseconds now) {
        if (now >= stopAt) stop();
    }
    // Now and then: the recording marks the time.
    void markTime(Nanoseconds now);
    // The next time the clock must reach for the program's sake: a keystroke
    // due, or the end of the replay.
    std::optional<Nanoseconds> nextDue() const;
    // One look of a host waiting for a keystroke, the clock free to run to
    // `reached`: it stops exactly at the next stamp due on the way, as a
    // replay's will, and the answer is nothing (look again at once).
    // Otherwise the answer is how long, in real time, the host may sleep
    // before that stamp or `wakeAt` (virtual) comes.
    std::optional<Nanoseconds> lookWhileWaiting(const Pacer& pacer, Nanoseconds reached, Nanoseconds wakeAt);
    // The host ends the run (ProgramStop, by the host).
    [[noreturn]] void stop();
    // stop() has ended it (the window closed, a replay over).
    bool stopped() const { return stoppedByHost; }
    // The program has stopped (`stoppedElsewhere`: by something other than
    // the program or stop(), as a session with another machine ending): the
    // recording ends, and nothing after it is recorded.
    void ended(bool stoppedElsewhere = false);

private:
    KeyTimeline keys;
    RecordingWriter* recorder;
    bool replay;
    Nanoseconds stopAt;
    bool stoppedByHost = false;
};

}  // namespace platform
