// Keys heard, replayed and recorded.
#include "platform/realtime/host_keys.h"

#include <algorithm>
#include <limits>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"

namespace platform {

// Passes keystrokes from the keyboard or a recording into the key timeline, and paces a waiting
// host by the next stamp due. In a replay the timeline draws on the recording and heard drops live
// keys. The recorder is told of keystrokes as they enter, until ended clears it.
HostKeys::HostKeys(RecordOrReplay keyUse)
    : recorder(keyUse.recorder),
      replay(keyUse.replay != nullptr),
      stopAt(keyUse.replay ? keyUse.replay->endsAt : std::numeric_limits<Nanoseconds>::max()) {
    attachKeyTimeline(&keys);
    keys.observe([this](const TimedKeystroke& entered) {
        if (recorder) recorder->entered(entered);
    });
    if (keyUse.replay) keys.drawFrom([recording = keyUse.replay] { return recording->keys.next(); });
}

HostKeys::~HostKeys() { attachKeyTimeline(nullptr); }

void HostKeys::heard(Keystroke stroke, Nanoseconds heardAt) {
    if (!replay) keys.add({liveStamp(heardAt), stroke});
}

void HostKeys::markTime(Nanoseconds now) {
    if (recorder) recorder->clockAt(now);
}

std::optional<Nanoseconds> HostKeys::nextDue() const {
    if (const auto key = keys.nextAt()) return key;
    if (replay) return stopAt;
    return std::nullopt;
}

std::optional<Nanoseconds> HostKeys::lookWhileWaiting(const Pacer& pacer, Nanoseconds reached,
                                                         Nanoseconds wakeAt) {
    const std::optional<Nanoseconds> due = nextDue();
    // With `reached` at 100 and a key due at 60, the clock goes only to 60, so the key is not
    // overrun.
    if (due && *due <= reached) {
        advanceClockTo(*due);
        return std::nullopt;
    }
    advanceClockTo(reached);
    return pacer.realAt(due ? std::min(*due, wakeAt) : wakeAt) - realNow();
}

void HostKeys::stop() {
    // Set before the throw, so that ended can tell this stop from the program's own.
    stoppedByHost = true;
    throw ProgramStop{0, true};
}

void HostKeys::ended(bool stoppedElsewhere) {
    if (recorder) recorder->ended(now(), !stoppedByHost && !stoppedElsewhere);
    recorder = nullptr;
}

}  // namespace platform
