// Helpers for tests of the play screen and the round end: a fresh machine in
// the two-page play mode, and the state of a round at its end.
#pragma once

#include <functional>

#include "match/match_state.h"
#include "platform/headless/headless_host.h"

namespace testing_support {

// Runs `body` on a fresh machine under `host`, with the play mode open, the
// settings at their defaults and the pages as a tick leaves them: page 0
// active and shown, `drawPage` 1. False when the script ended before `body` did.
bool RunInPlayMode(platform::HeadlessHost& host, const std::function<void()>& body);

// The state of an untouched round at its end: both riders met head-on on
// (30, 30) after 15 ticks; `alive1`/`alive2` say who is left standing.
MatchState HeadOnCrash(bool alive1, bool alive2);

}  // namespace testing_support
