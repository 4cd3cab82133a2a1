// Helpers for tests of the play screen and the round end: a fresh machine in
// the two-page play mode, copies of its pages, and pixel counts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/match_state.h"
#include "platform/headless/headless_host.h"

namespace testing_support {

// Runs `body` on a fresh machine under `host`, with the play mode open, the
// settings at their defaults and the pages as a tick leaves them: page 0
// active and shown, `drawPage` 1. False when the script ended before `body` did.
bool RunInPlayMode(platform::HeadlessHost& host, const std::function<void()>& body);

// A copy of one page of the open mode.
platform::Shot CopyPage(int page);

// Pixels of `colour` inside the rectangle (x1, y1)-(x2, y2), edges included.
int CountColour(const platform::Shot& shot, int colour, int x1, int y1, int x2, int y2);

// The state of an untouched round at its end: both riders met head-on on
// (30, 30) after 15 ticks; `alive1`/`alive2` say who is left standing.
MatchState HeadOnCrash(bool alive1, bool alive2);

// The times (ms) and values of the trace lines of one event ("tone", "off").
struct TraceEvent {
    double ms;
    std::string value;
};
std::vector<TraceEvent> TraceEvents(const platform::HeadlessHost& host, const std::string& event);

}  // namespace testing_support
