// The page against another page: the match over the data channel the page
// opened (the window's --host and --join, with player 1 the room's maker),
// then this keyboard alone again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/web/scripted_web_host.h"
#include "platform/web/web_host.h"

namespace platform {

// How long a match waits for a friend whose page went silent (a locked
// phone, a lost network) before it ends.
constexpr Nanoseconds friendAwayLimit = 120 * nsPerSecond;

// A live match as `player` (1 or 2). The exit code when the program is
// over; none when it goes on at the title, on this keyboard alone.
std::optional<int> playAgainstFriend(WebHost& host, int player, const std::function<void()>& play);

// The test mode's: the script's keys, typed on this page, are `player`'s;
// the match's keys are recorded into `recordTo`. The runner's exit code.
int playScriptAgainstFriend(ScriptedWebHost& host, int player, const std::string& recordTo, void (*entry)());

}  // namespace platform
