// Keyboard, speaker, pause, random numbers and exit, as the PC gave them to
// the game. Each call charges a small fixed cost to the virtual clock
// (platform/machine/timing_model.h); only readKeyCode and waitMilliseconds take longer.
#pragma once

#include <cstdint>

// True when a code can be read without waiting; consumes nothing. A second
// false answer with no other call in between blocks until a key arrives, so a
// polling loop costs no CPU (nothing else could have changed meanwhile).
bool keyWaiting();
// The next code, waiting for a keystroke when none is queued. A key without a
// character gives 0 now and its scan code on the next call.
std::uint8_t readKeyCode();
// Reads and discards codes while keyWaiting(), a pending scan code included.
void flushKeys();
// Advances the virtual clock by ms; 0 returns at once.
void waitMilliseconds(std::uint16_t ms);
// A square wave of hz until speakerOff; 18 Hz or less changes nothing.
void speakerTone(std::uint16_t hz);
void speakerOff();
// 0..n-1 from the unseeded linear congruential generator (state 0 at start).
int randomBelow(int n);
// Ends the program with `code`; never returns.
[[noreturn]] void exitProgram(int code);
