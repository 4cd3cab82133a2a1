// Play between two machines, for a host that runs the program in real time:
// the datagrams, the session and the lockstep put together. The host hands it
// every keystroke typed here and tells it of every advance of the clock; it
// keeps the clock from running past what both sides' keys are known to,
// puts the merged keys into the host's key timeline, checks the pictures
// against the peer's, and ends the program (ProgramStop) when the session
// ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/machine/key_timeline.h"
#include "platform/machine/machine.h"
#include "platform/net/datagrams.h"
#include "platform/net/net_options.h"
#include "platform/net/peer_link.h"
#include "platform/realtime/clock_partner.h"

namespace platform::net {

// What a session reads besides its datagrams: the real time its waits, its
// pace and its silence count run on, and the program it plays beside (its
// clock and its visible page). A host's are the steady clock and the
// machine (hostSurroundings); a scenario test's, a loopback network's
// virtual clock and a program of its own (platform/net/loopback.h).
class Surroundings {
public:
    virtual Nanoseconds realTime() const = 0;
    virtual Nanoseconds programClock() const = 0;
    virtual Picture visiblePage() const = 0;

protected:
    ~Surroundings() = default;
};
const Surroundings& hostSurroundings();

class NetPlay final : public ClockPartner {
public:
    // Opens the way to the peer that the options ask for (transportFor);
    // null with the reason when it cannot.
    static std::unique_ptr<NetPlay> open(const NetOptions& options, KeyTimeline& keys, std::string& whyNot);
    // Over datagrams opened elsewhere (a browser's data channel), which
    // already reach the peer; `waiting`: what the host says until the start.
    static std::unique_ptr<NetPlay> over(const NetOptions& options, std::unique_ptr<Datagrams> datagrams,
                                         KeyTimeline& keys, std::string waiting,
                                         const Surroundings& around = hostSurroundings());
    // Says goodbye to a peer still there.
    ~NetPlay();
    NetPlay(const NetPlay&) = delete;
    NetPlay& operator=(const NetPlay&) = delete;

    // Until the program starts: the network's work for at most `timeout`;
    // true once the program should start (both sides then start together).
    bool waitForStart(Nanoseconds timeout);
    // What the window says meanwhile, from our own options only.
    std::string waitingText() const;
    // What to pass on to the other player, if anything (Datagrams::invitationText).
    std::string invitationText() const { return socket->invitationText(); }
    // As opened: a host's port is the one it listens on.
    const NetOptions& netOptions() const { return options; }
    // A joiner's call gives up in this much real time (0 for a host).
    Nanoseconds callTimeLeft() const;

    // A keystroke typed here now.
    void typed(Keystroke key);
    // A key typed here has not yet entered the buffer.
    bool keysOnTheWay() const;
    // What the host does while the program waits on the peer (its events,
    // and a word once the wait is long): given how long the program has
    // been held past its pace.
    // Each host part that asks gets its turn, the first first.
    void whileBlocked(std::function<void(Nanoseconds)> work) {
        blockedWork = [before = std::move(blockedWork), work = std::move(work)](Nanoseconds stalledFor) {
            before(stalledFor);
            work(stalledFor);
        };
    }
    // When the host holds the program (a hidden page): the peer is told so
    // in every packet while `held` says yes.
    void heldWhen(std::function<bool()> held) { heldNow = std::move(held); }
    // What the player here reads while the program waits on the other
    // side; empty while the wait is a moment's.
    std::string awayText() const;
    // The player here stops waiting for the other: the match ends at once.
    void giveUp() { gaveUp = true; }
    // The network's work for at most `timeout` of real time (a host with
    // nothing else to do meanwhile).
    void idle(Nanoseconds timeout);

    // What the host's clock keeps in step with (ClockPartner): advanced
    // waits while the peer's keys are not known up to `now`; the hold-back
    // is the link's (PeerLink).
    void advanced(Nanoseconds now, Nanoseconds dueAt) override {
        if (running && now >= nextLookAt) lookAt(now, dueAt);
    }
    void service() override;
    Nanoseconds runLimit() const override;
    Nanoseconds takeHoldBack() override { return link->takeHoldBack(); }

    // Set once the session is over; the program has been stopped for it.
    std::optional<EndReason> end() const { return ended; }
    // What the window and the terminal say about the end.
    std::string endText() const;
    // "player 1, round trip 12 ms", for the window title.
    std::string statusText() const;
    // Figures of the session for the terminal: bytes per second, stalls, drops.
    std::string summary() const;

private:
    NetPlay(const NetOptions& options, std::unique_ptr<Datagrams> datagrams, KeyTimeline& keys, std::string waiting,
            const Surroundings& around);
    Nanoseconds realClock() const { return around.realTime(); }
    Nanoseconds programClock() const { return around.programClock(); }
    // Receives for at most `timeout`, then sends what is due.
    void pump(Nanoseconds timeout);
    void release();
    void lookAt(Nanoseconds now, Nanoseconds dueAt);
    void checkpoint(Nanoseconds now);
    [[noreturn]] void stop(EndReason reason);
    void noteStall();
    void stopIfEnded();
    // The session's end, if any: the link's, or the way to the peer gone
    // without a goodbye.
    std::optional<EndReason> linkEnd() const;

    const Surroundings& around;
    NetOptions options;
    std::unique_ptr<Datagrams> socket;
    std::string waiting;
    std::unique_ptr<PeerLink> link;
    KeyTimeline& keys;
    std::optional<EndReason> ended;
    std::function<void(Nanoseconds)> blockedWork = [](Nanoseconds) {};
    std::function<bool()> heldNow = [] { return false; };
    bool gaveUp = false;
    Nanoseconds startedAt = 0;  // real time
    bool running = false;
    // The next advance that needs more than a glance: a checkpoint or the
    // end of what is known.
    Nanoseconds nextLookAt = 0;
    std::uint32_t checkpoints = 0;
    std::uint32_t runningSum = 0;
    Nanoseconds longestStallSeen = 0;  // the longest wait for the peer beyond the program's pace
    // Real time from which the program is held back now, while it is.
    std::optional<Nanoseconds> stallFrom;
};

}  // namespace platform::net
