// Keys heard, replayed and recorded.
#include "platform/realtime/session_keys.h"

#include <algorithm>
#include <limits>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"

namespace platform {

// Feeds one key timeline from either live keystrokes or a replay's list: once a replay is given,
// heard drops what it receives. The constructor attaches the timeline and the destructor detaches
// it. Each keystroke the timeline reports as entered goes to the recorder, if there is one.
SessionKeys::SessionKeys(KeySession session)
    : recorder(session.recorder),
      replay(session.replay != nullptr),
      stopAt(session.replay ? session.replay->endsAt : std::numeric_limits<Nanoseconds>::max()) {
    attachKeyTimeline(&keys);
    keys.observe([this](const TimedKeystroke& entered) {
        if (recorder) recorder->entered(entered);
    });
    if (session.replay) {
        for (const TimedKeystroke& key : session.replay->keys) keys.add(key);
    }
}

SessionKeys::~SessionKeys() { attachKeyTimeline(nullptr); }

void SessionKeys::heard(Keystroke stroke, Nanoseconds heardAt) {
    if (!replay) keys.add({liveStamp(heardAt), stroke});
}

void SessionKeys::markTime(Nanoseconds now) {
    if (recorder) recorder->clockAt(now);
}

std::optional<Nanoseconds> SessionKeys::nextDue() const {
    if (const auto key = keys.nextAt()) return key;
    // With no replayed key left, the end itself is due, so a wait takes the clock to stopAt and no
    // further.
    if (replay) return stopAt;
    return std::nullopt;
}

std::optional<Nanoseconds> SessionKeys::lookWhileWaiting(const Pacer& pacer, Nanoseconds reached,
                                                         Nanoseconds wakeAt) {
    const std::optional<Nanoseconds> due = nextDue();
    if (due && *due <= reached) {
        // The clock stops at the due moment, not at reached, and nullopt sends the caller back to
        // look at the keyboard.
        advanceClockTo(*due);
        return std::nullopt;
    }
    advanceClockTo(reached);
    return pacer.realAt(due ? std::min(*due, wakeAt) : wakeAt) - realNow();
}

void SessionKeys::stop() {
    stoppedByHost = true;
    throw ProgramStop{0, true};
}

void SessionKeys::ended(bool stoppedElsewhere) {
    if (recorder) recorder->ended(now(), !stoppedByHost && !stoppedElsewhere);
    // A second call, or a later markTime, then writes nothing.
    recorder = nullptr;
}

}  // namespace platform
