// The key timeline and the machine's one attached timeline.
#include "platform/machine/key_timeline.h"

#include <algorithm>


namespace platform {

// Holds keystrokes in time order and releases them into the keyboard buffer as the clock advances,
// refilling from a source when the queue runs dry.
KeyTimeline::~KeyTimeline() {
    if (attachedClockFeed() == this) attachKeyTimeline(nullptr);
}

void KeyTimeline::add(TimedKeystroke key) {
    // Keeps the queue sorted, so feedDue need only test the front: a key at 50 added behind one at
    // 80 becomes 80.
    if (!pending.empty()) key.at = std::max(key.at, pending.back().at);
    pending.push_back(key);
}

void KeyTimeline::drawFrom(Source keys) {
    source = std::move(keys);
    drawIfEmpty();
}

void KeyTimeline::drawIfEmpty() {
    if (!pending.empty() || !source) return;
    if (const std::optional<TimedKeystroke> key = source()) {
        add(*key);
    } else {
        // A source that has run out is dropped and not asked again.
        source = nullptr;
    }
}

std::optional<Nanoseconds> KeyTimeline::nextAt() const {
    if (pending.empty()) return std::nullopt;
    return pending.front().at;
}

void KeyTimeline::feedDue(Nanoseconds now) {
    while (!pending.empty() && pending.front().at <= now) {
        const TimedKeystroke entered{now, pending.front().key, pending.front().byBot};
        pending.pop_front();
        // Refilled inside the loop, so a source's next key, if also due, enters during this same
        // advance.
        drawIfEmpty();
        if (entered.byBot) {
            pushComputerKeystroke(entered.key);
        } else {
            pushKeystroke(entered.key);
        }
        for (const Observer& observer : observers) observer(entered);
    }
}

void attachKeyTimeline(KeyTimeline* timeline) { attachClockFeed(timeline); }

// The current instant has already been fed, hence the 1.
Nanoseconds liveStamp(Nanoseconds heardAt) { return std::max(now() + 1, heardAt); }

}  // namespace platform
