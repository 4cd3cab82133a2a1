// The bridge to the page's JavaScript (host_side.js) through emscripten.
#include "platform/web/browser.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/realtime/real_clock.h"

// clang-format off
EM_ASYNC_JS(void, zoltSleep, (double ms, double virtualMs), { await Module.zoltHost.sleep(ms, virtualMs); });
// A plain synchronous call, unlike zoltSleep, which suspends the C++ stack until the page's
// promise settles.
EM_JS(void, zoltWake, (), { Module.zoltHost.wake(); });
// The pointer reaches JavaScript as a number, the byte offset of the pixels in the program's
// memory.
EM_JS(void, zoltPresent, (const void* rgba, int width, int height),
      { Module.zoltHost.present(rgba, width, height); });
EM_JS(void, zoltToggleFullscreen, (), { Module.zoltHost.toggleFullscreen(); });
EM_JS(void, zoltProgramEnded, (int code), { Module.zoltHost.programEnded(code); });
// UTF8ToString makes a JavaScript string of the bytes up to the terminating zero, so the page gets
// its own copy of the text.
EM_JS(void, zoltTextShown, (const char* text), { Module.zoltHost.textShown(UTF8ToString(text)); });
EM_JS(int, zoltPageHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(double, zoltAudioTime, (), { return Module.zoltHost.audioTime(); });
// `samples` is a byte offset too, while `count` counts floats of four bytes each.
EM_JS(void, zoltPlaySamples, (const float* samples, int count, double at),
      { Module.zoltHost.playSamples(samples, count, at); });
EM_JS(void, zoltShotTaken, (const char* name), { Module.zoltHost.test.shotTaken(UTF8ToString(name)); });
EM_JS(void, zoltKeysWanted, (int count), { Module.zoltHost.test.keysWanted(count); });
EM_JS(void, zoltRunFinished, (const char* trace), { Module.zoltHost.test.runFinished(UTF8ToString(trace)); });
// clang-format on

namespace platform::browser {

void sleepFor(Nanoseconds span, Nanoseconds virtualNow) {
    // A span already past counts as 0, and the call is still made: ScriptedWebHost passes 0 just
    // to give the page a turn. Casting before dividing keeps fractions of a millisecond, so
    // 2,500,000 ns goes over as 2.5.
    zoltSleep(static_cast<double>(std::max<Nanoseconds>(span, 0)) / nsPerMs, static_cast<double>(virtualNow) / nsPerMs);
}
void wake() { zoltWake(); }
void present(const std::uint32_t* rgba, int width, int height) { zoltPresent(rgba, width, height); }
void toggleFullscreen() { zoltToggleFullscreen(); }
void programEnded(int code) { zoltProgramEnded(code); }
bool pageHidden() { return zoltPageHidden() != 0; }
void textShown(const char* text) { zoltTextShown(text); }
double audioTime() { return zoltAudioTime(); }
void playSamples(const float* samples, int count, double at) { zoltPlaySamples(samples, count, at); }
void shotTaken(const char* name) { zoltShotTaken(name); }
void keysWanted(int count) { zoltKeysWanted(count); }
void runFinished(const char* trace) { zoltRunFinished(trace); }

}  // namespace platform::browser
