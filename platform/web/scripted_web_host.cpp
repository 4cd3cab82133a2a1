// The test mode's host.
#include "platform/web/scripted_web_host.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/realtime/real_clock.h"
#include "platform/web/browser.h"

namespace platform {

ScriptedWebHost::ScriptedWebHost(std::string_view script, bool keysTyped) : HeadlessHost(std::string(script)) {
    lastYieldAt = realNow();
    if (!keysTyped) return;
    keyboard.emplace([this](Keystroke stroke) {
        typed.push_back(stroke);
        if (!network) pushKeystroke(stroke);
    });
}

void ScriptedWebHost::clockAdvanced(Nanoseconds now) {
    HeadlessHost::clockAdvanced(now);
    if (realNow() - lastYieldAt < longestBusy) return;
    // A hidden page holds its program, as a live one does; the other page
    // hears from this one meanwhile.
    while (network && browser::pageHidden()) network->idle(nsPerSecond);
    if (latch.latch()) display.show(latch.frame());
    browser::sleepFor(0, now);
    lastYieldAt = realNow();
}

void ScriptedWebHost::typeKeys(const std::vector<Keystroke>& keys) {
    if (!keyboard) return HeadlessHost::typeKeys(keys);
    typed.clear();
    // The person at the keys sees what the program has drawn by now.
    if (latch.latch()) display.show(latch.frame());
    browser::keysWanted(static_cast<int>(keys.size()));
    while (typed.size() < keys.size()) {
        // The other page hears from this one meanwhile, or it would think it gone.
        if (network) network->idle(net::NetPlay::pollInterval);
        else browser::sleepFor(nsPerSecond, now());
    }
    const auto same = [](Keystroke a, Keystroke b) { return a.code == b.code && a.scanCode == b.scanCode; };
    if (!std::equal(keys.begin(), keys.end(), typed.begin(), typed.end(), same)) {
        throw ScriptError(0, "the keys typed are not the script's");
    }
    // Against another page they go through the session, as the runner's do.
    if (network) HeadlessHost::typeKeys(keys);
    lastYieldAt = realNow();
}

void ScriptedWebHost::shotTaken(const std::string& name, const Frame& shot) {
    display.show(shot);
    browser::shotTaken(name.c_str());
}

}  // namespace platform
