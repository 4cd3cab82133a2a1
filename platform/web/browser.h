// The page's side of the web host, as the host's C++ sees it. Everything the
// browser does for the host goes through these; the yield to the browser is
// sleepFor alone, so that a host on a worker thread could block there instead.
#pragma once

#include <cstdint>

#include "platform/machine/host.h"

namespace platform::browser {

// Gives the page its turn for at most `span` of real time: events are handled
// meanwhile, and an input event ends the sleep early. `virtualNow` is the
// program's clock, for the page to read.
void sleepFor(Nanoseconds span, Nanoseconds virtualNow);
// Ends the current sleepFor at once (an input event came).
void wake();
// Shows width x height RGBA pixels on the canvas; width 0 is the black text screen.
void present(const std::uint32_t* rgba, int width, int height);
void toggleFullscreen();
// The program ended with `code`; the page says so.
void programEnded(int code);
// The page is hidden (another tab, minimised window).
bool pageHidden();
// The program drew this text: the page announces the screens that matter.
void textShown(const char* text);

// The audio clock in seconds, or a negative value while no audio runs
// (before the first key or click, muted by the browser, no device).
double audioTime();
// Plays mono samples at the audio sample rate from audio time `at`.
void playSamples(const float* samples, int count, double at);

// The test mode: a shot is on the canvas; the script's next `count` keys are
// to be typed; the run's trace.
void shotTaken(const char* name);
void keysWanted(int count);
void runFinished(const char* trace);

}  // namespace platform::browser
