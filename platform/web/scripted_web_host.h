// The page's test mode: the headless runner's key script on the virtual
// clock, so that a browser test is as repeatable as the runner, with every
// shot shown on the canvas for the test to read. With typed keys, the
// script's keys must come from the page's keyboard instead: the program
// stands still until they have been typed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/frame_latch.h"
#include "platform/headless/headless_host.h"
#include "platform/net/net_play.h"
#include "platform/web/web_host.h"
#include "platform/web/web_keyboard.h"

namespace platform {

class ScriptedWebHost : public HeadlessHost {
public:
    ScriptedWebHost(std::string_view script, bool keysTyped);

    void clockAdvanced(Nanoseconds now) override;
    // Against another page: the typed keys are this side's player's, for
    // `session` (null: none).
    void playAgainst(net::NetPlay* session) { network = session; }

protected:
    void typeKeys(const std::vector<Keystroke>& keys) override;
    void shotTaken(const std::string& name, const Frame& shot) override;

private:
    // The page gets its turn at least this often in real time.
    static constexpr Nanoseconds longestBusy = 10'000'000;

    CanvasDisplay display;
    FrameLatch latch;
    Nanoseconds lastYieldAt = 0;
    // The keystrokes typed since the script last wanted keys.
    std::vector<Keystroke> typed;
    std::optional<WebKeyboard> keyboard;
    net::NetPlay* network = nullptr;
};

}  // namespace platform
