// The keystrokes of a session on the virtual clock. The program is
// deterministic given the keystrokes and the points of its run at which they
// enter the BIOS buffer, so a timeline of them replays a session exactly, and
// two machines that agree on one play the same match.
//
// The contract every host keeps:
// - A keystroke stamped `at` enters the buffer during the first advance of the
//   clock (chargeTime, advanceClockTo) that brings the clock to `at` or past
//   it, after the clock has moved and before the host hears of the advance.
//   Keystrokes due at one advance enter in the order they were added. That
//   advance is a point of the program's own run, the same in every run that
//   got the same keystrokes before it.
// - A host hears a keystroke in the middle of some advance, which has been
//   fed already: it adds the keystroke stamped liveStamp(...), which counts
//   from the next instant on. Pushing it straight into the buffer instead
//   would put it at a point that no timestamp names.
// - While the program waits for a key with the buffer empty
//   (Host::waitForKeystroke), a host moves the clock on to nextAt() with
//   advanceClockTo once that time has come; that advance feeds the keystroke
//   and sets the clock the program sees when its wait ends.
// - Observers hear of every keystroke as it enters the buffer, stamped with
//   the clock at that moment: a recording of those stamps replays exactly,
//   because the first advance to reach the stamp is the one that fed it.
// Keystrokes that reach the buffer by other ways (pushKeystroke) are not
// part of the timeline and no observer hears of them.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/machine/machine.h"

namespace platform {

// A keystroke and the virtual time from which it is in the buffer.
struct TimedKeystroke {
    Nanoseconds at = 0;
    Keystroke key;
    // A bot's turn, replayed: it enters as a computer rider's key does.
    bool byBot = false;
};

class KeyTimeline final : public ClockFeed {
public:
    using Observer = std::function<void(const TimedKeystroke& entered)>;

    KeyTimeline() = default;
    // Detaches itself from the machine if attached.
    ~KeyTimeline();
    KeyTimeline(const KeyTimeline&) = delete;
    KeyTimeline& operator=(const KeyTimeline&) = delete;

    // Queues a keystroke. One stamped before the last one queued is taken as
    // stamped with that one's time: keystrokes enter in the order added.
    void add(TimedKeystroke key);
    // When the next queued keystroke is due; none when nothing is queued.
    std::optional<Nanoseconds> nextAt() const;
    std::size_t queued() const { return pending.size(); }
    // Forgets what is queued (a session given up).
    void clear() { pending.clear(); }
    // Where keystrokes come from once the queue is empty, one at a time
    // (a replay's recording, read as it plays): every key a source gives is
    // queued as by add, without the source's keys ever all being held.
    using Source = std::function<std::optional<TimedKeystroke>()>;
    void drawFrom(Source source);
    void observe(Observer observer) { observers.push_back(std::move(observer)); }

    // Puts every queued keystroke due by `now` into the buffer, oldest first
    // (one that finds the buffer full is dropped, as any keystroke would be),
    // and tells the observers. The machine calls it at every clock advance.
    void feedDue(Nanoseconds now) override;

private:
    void drawIfEmpty();

    std::deque<TimedKeystroke> pending;
    Source source;
    std::vector<Observer> observers;
};

// Makes `timeline` the one the machine feeds from at every advance of its
// clock; null detaches. Starting the machine keeps the one attached.
void attachKeyTimeline(KeyTimeline* timeline);

// The stamp for a keystroke a live host hears now: the next instant after the
// program's clock, or `heardAt` (the virtual time that the host's real clock
// stands for) when that is later, as it is while the program waits for a key.
Nanoseconds liveStamp(Nanoseconds heardAt);

}  // namespace platform
