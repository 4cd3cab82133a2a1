// The instructions page: its fourteen lines, and which keys dismiss it.
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/machine/services.h"
#include "screens/instructions_screen.h"
#include "shared/graphics_modes.h"
#include "tests/support/golden.h"

namespace {

// Runs the instructions page on a scripted headless host and notes how the run ended. The flags
// start false and change only once ShowInstructions comes back, so a script that ends with the
// page still up leaves both false. One test compares the picture with a golden, the other checks
// the flags after several key scripts.
struct InstructionsRun {
    bool returned = false;
    bool codeLeftWaiting = false;
};

InstructionsRun RunInstructions(platform::HeadlessHost& host) {
    InstructionsRun run;
    platform::runHeadless(host, [&] {
        EnterMenuGraphics();
        ShowInstructions();
        run.returned = true;
        run.codeLeftWaiting = keyWaiting();
    });
    return run;
}

TEST(InstructionsScreen, DrawsTheFourteenLines) {
    platform::HeadlessHost host("untilkey\nshot instructions\n");
    RunInstructions(host);
    EXPECT_TRUE(testing_support::MatchesGolden(host.shots().at("instructions"), "instructions"));
}

TEST(InstructionsScreen, OnlyAKeyTypedAfterDrawingDismissesIt) {
    struct Case {
        const char* script;
        bool returned;
        bool codeLeftWaiting;  // the scan code of a two-code key, for the menu to discard
    };
    // Keys typed before the page waits must not count: in the third case the early a is dropped
    // and the later Esc dismisses the page.
    const Case cases[] = {
        {"key a Esc PgDn\nuntilkey\n", false, false},
        {"untilkey\nkey a\nwait 10\n", true, false},
        {"key a\nuntilkey\nkey Esc\nwait 10\n", true, false},
        {"untilkey\nkey PgDn\nwait 10\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        platform::HeadlessHost host(c.script);
        const InstructionsRun run = RunInstructions(host);
        EXPECT_EQ(run.returned, c.returned);
        EXPECT_EQ(run.codeLeftWaiting, c.codeLeftWaiting);
    }
}

}  // namespace
