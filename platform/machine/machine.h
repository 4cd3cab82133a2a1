// The emulated PC behind the game's calls: one virtual clock, the keyboard
// buffer, the speaker and the pictures of the open mode, as the graphics
// layer, the services, the hosts and the tests reach them. Game code never
// includes this. The host contract is in platform/machine/host.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/host.h"

namespace platform {

Host& currentHost();
Nanoseconds now();
// Advances the clock by a modelled cost and tells the host.
void chargeTime(Nanoseconds cost);
// Moves the clock forward to `when` (hosts, while the program waits for a key).
void advanceClockTo(Nanoseconds when);
// For hosts: Host::clockAdvanced is not called again until the clock reaches
// `when`, which spares every graphics call a call into the host. Holds until
// the host calls it again or the machine is started afresh.
void quietUntil(Nanoseconds when);

// What the machine feeds at every advance of its clock, after the clock has
// moved and before the host hears of it: the key timeline
// (platform/machine/key_timeline.h) is the one kind.
class ClockFeed {
public:
    virtual void feedDue(Nanoseconds now) = 0;

protected:
    ~ClockFeed() = default;
};
// Makes `feed` the one fed at every advance; null detaches. Starting the
// machine keeps the one attached.
void attachClockFeed(ClockFeed* feed);
ClockFeed* attachedClockFeed();

// The BIOS keyboard buffer: keyBufferSize keystrokes; a keystroke that finds
// it full is dropped. Returns false when dropped.
bool pushKeystroke(Keystroke key);
// The same buffer, for the keys a computer rider steers with. Kept apart from
// the person's: a host sees only its own pushes (so a recording holds the
// person's keys alone), and the game can tell the two apart when it reads.
// It goes ahead of every person's keystroke waiting (behind another computer
// rider's), in a slot of its own: the key block reads it in the tick it was
// put there however many keys a person holds down, and the person's keys keep
// their order and their room. False when both computer slots are taken.
bool pushComputerKeystroke(Keystroke key);
// No code can be read: buffer empty and no scan code pending.
bool keyboardEmpty();
// For this run, from the host's command line or script: call after
// startMachine (which sets every rider back to a person). Player 1 or 2.
void chooseComputerRider(int player, ComputerChoice choice);
ComputerChoice computerRider(int player);
// A bot program on this player for this run (null: none), after startMachine.
class BotSteering;
void chooseBotRider(int player, BotSteering* bot);
// Players whose bot is replayed: its turns are a recording's botkey keys, so
// nothing is asked; the player is steered as by a bot. After startMachine.
void chooseReplayedBots(const std::vector<int>& players);
// Hears every bot's key as it enters the buffer (a recorder), stamped with
// the clock; empty for none. Holds until changed.
void observeBotKeys(std::function<void(Nanoseconds at, Keystroke key)> observer);
// A bot's key into the buffer as a computer rider's, and to the observer.
bool pushBotKeystroke(Keystroke key);

// The speaker as it is now: the tone in Hz, 0 for silence.
int speakerHz();

// The picture on the visible page, and on any page of the open mode
// (graphics layer). Both are the text screen (null pixels) with no mode open.
Picture visiblePicture();
Picture pagePicture(int page);
// Retrace rate of the open mode in Hz (60 at 640x480, 70 at 640x200), 0 for text.
int refreshRateHz();

// Closes the graphics and forgets all drawing state, as on a fresh start.
// Defined by the graphics layer (platform/graphics/vga.h); startMachine calls it.
void resetGraphics();

// Ends the program because graphics are not initialised: the library's
// message on standard output, `why` on standard error, exit code 1.
[[noreturn]] void failGraphicsNotInitialized(const std::string& why);

}  // namespace platform
