// Golden pictures and traces: what a run must show, committed under
// tests/goldens/. A picture is compared as palette indices; a trace line by
// line, each long run of tones kept as its first and last line and a digest
// of the lines between. With ZOLT_UPDATE_GOLDENS=1 set, a comparison that
// fails writes what it got as the new golden instead (say in the commit why
// the golden changed); otherwise what it got goes to golden_failures/ in
// the working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/frame.h"

namespace testing_support {

// `name` is the golden's path below tests/goldens/ without ".png".
testing::AssertionResult MatchesGolden(const platform::Frame& frame, const std::string& name);
// `name` is the golden's path below tests/goldens/ without ".trace".
testing::AssertionResult MatchesGoldenTrace(const std::vector<std::string>& lines, const std::string& name);

}  // namespace testing_support
