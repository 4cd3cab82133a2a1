// The page's matches against another page.
#include "platform/web/web_friend.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display/notice_picture.h"
#include "platform/headless/net_script_session.h"
#include "platform/machine/key_timeline.h"
#include "platform/web/browser.h"
#include "platform/web/peer_channel.h"

namespace platform {

namespace {

constexpr Nanoseconds endNoticeSpan = 4 * nsPerSecond;

net::NetOptions optionsOf(int player) {
    net::NetOptions options;
    // Only player 1 hosts; every other number joins.
    options.role = player == 1 ? net::Role::host : net::Role::join;
    options.awayLimit = friendAwayLimit;
    return options;
}

std::unique_ptr<net::NetPlay> sessionWithFriend(int player, KeyTimeline& keys) {
    auto network = net::NetPlay::over(optionsOf(player), std::make_unique<PeerChannel>(), keys,
                                      "Starting the match with the other page");
    // A hidden page holds its program (WebHost, ScriptedWebHost).
    network->heldWhen(browser::pageHidden);
    return network;
}

}  // namespace

// Gives the program's exit code, or none when the session ended, whether before the start or
// during play.
std::optional<int> playAgainstFriend(WebHost& host, int player, const std::function<void()>& play) {
    const std::unique_ptr<net::NetPlay> network = sessionWithFriend(player, host.keyTimeline());
    host.playAgainst(network.get());
    host.showFor(noticePicture({network->waitingText(),
                                player == 1 ? "You are player 1: A and D steer the top bike."
                                            : "You are player 2: the cursor keys steer the bottom bike."}),
                 0);
    // The waiting is done inside waitForStart, one poll interval at a time. The loop ends on a
    // start or on the session's end, so the end is tested again below before the program is run.
    while (!network->waitForStart(net::NetPlay::pollInterval) && !network->end()) {
    }
    std::optional<int> code;
    if (!network->end()) {
        // Pacing starts after the wait for the other player, just before the program runs.
        host.startPacing();
        code = runProgram(host, play);
        host.programEnded();
    }
    std::fprintf(stderr, "zoltbikes: %s\n", network->summary().c_str());
    if (network->end()) {
        const std::string why = network->endText();
        tellPageEnded(why);
        host.showFor(noticePicture({why, "Back to the title: both players at this keyboard."}), endNoticeSpan);
        // A code from a match that was cut off is dropped, so the caller sees none and not a
        // finished program.
        code.reset();
    }
    // The host holds a plain pointer to the session, which is destroyed on return, so it is taken
    // back first.
    host.playAgainst(nullptr);
    return code;
}

int playScriptAgainstFriend(ScriptedWebHost& host, int player, const std::string& recordTo, void (*entry)()) {
    // Declared before the session that uses it, so it is destroyed after it.
    KeyTimeline keys;
    attachKeyTimeline(&keys);
    const std::unique_ptr<net::NetPlay> network = sessionWithFriend(player, keys);
    host.playAgainst(network.get());
    std::string said;
    network->whileBlocked([&network, &said](Nanoseconds) {
        // The page is told only when the text differs from the last one told. `said` starts empty,
        // so nothing is sent until there is a text, and a text that goes empty again is sent once
        // to clear it.
        if (const std::string text = network->awayText(); text != said) tellPageStatus(said = text);
    });
    const int code = playScriptAgainstPeer(host, *network, keys, {recordTo, "--friend " + std::to_string(player)},
                                           entry);
    host.playAgainst(nullptr);
    // The attached timeline is a local of this function, so it is detached before it goes.
    attachKeyTimeline(nullptr);
    return code;
}

}  // namespace platform
