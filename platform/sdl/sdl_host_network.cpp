// The window host against another machine: the wait for it (which Esc or Q
// gives up), the session's share of the host's work, a word when the other
// machine holds the match up, and the way back to playing alone.
#include <SDL.h>

#include <cctype>
#include <iostream>

#include "platform/display/notice_picture.h"
#include "platform/net/udp_socket.h"
#include "platform/realtime/real_clock.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

namespace {

constexpr Nanoseconds titleInterval = nsPerSecond;
constexpr Nanoseconds endNoticeSpan = 4 * nsPerSecond;
// A wait for the other machine this long is more than a network's jitter:
// the window says so.
constexpr Nanoseconds stallNoticeAfter = 400'000'000;

std::string playerLine(const net::NetOptions& options) {
    return options.role == net::Role::host ? "You are player 1 (top): A and D steer."
                                           : "You are player 2 (bottom): cursor keys steer.";
}

// What the waiting screen says: whom it waits for, what the other player
// does, and how to give up; `secondsLeft` of a call.
std::vector<std::string> waitingLines(const net::NetOptions& options, const net::NetPlay& network,
                                      std::int64_t secondsLeft) {
    std::vector<std::string> lines;
    if (options.online) {
        lines.push_back(options.role == net::Role::host ? "Waiting for player 2" : "Joining player 1");
        // "Room CODE: what player 2 does" reads better on two lines.
        const std::string text = network.waitingText();
        const std::size_t colon = text.find(": ");
        lines.push_back(text.substr(0, colon) + (colon == std::string::npos ? "." : ""));
        if (colon != std::string::npos) {
            std::string rest = text.substr(colon + 2) + ".";
            rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
            lines.push_back(rest);
        }
        if (options.role == net::Role::join && secondsLeft > 0) {
            lines.push_back("Giving up in " + std::to_string(secondsLeft) + " s if nobody answers.");
        }
    } else if (options.role == net::Role::host) {
        lines.push_back("Waiting for player 2");
        lines.push_back("Listening on UDP port " + std::to_string(network.netOptions().port) + ".");
        const std::vector<std::string> addresses = net::localAddresses(3);
        const std::string port =
            network.netOptions().port == net::defaultPort ? "" : std::string(":") + std::to_string(network.netOptions().port);
        if (!addresses.empty()) {
            std::string line = "This machine:";
            for (const std::string& address : addresses) line += " " + address;
            lines.push_back(line);
            // An IPv6 address takes brackets before a port.
            const std::string& first = addresses.front();
            const bool bracketed = !port.empty() && first.find(':') != std::string::npos;
            lines.push_back("Player 2 starts: zoltbikes --join " + (bracketed ? "[" + first + "]" : first) + port);
        }
    } else {
        lines.push_back("Calling player 1");
        lines.push_back(network.waitingText() + ".");
        lines.push_back("Player 1 starts: zoltbikes --host");
        lines.push_back("Giving up in " + std::to_string(secondsLeft) + " s if nobody answers.");
    }
    lines.push_back(playerLine(options));
    lines.push_back("Esc or Q: back to the title.");
    return lines;
}

bool cancelsTheWait(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q);
}

}  // namespace

SdlHost::NetworkStart SdlHost::startNetworkPlay(const net::NetOptions& options, std::string& whyNot) {
    network = net::NetPlay::open(options, keys.timeline(), whyNot);
    if (!network) return NetworkStart::failed;
    keepInStepWith(network.get());
    network->whileBlocked([this](Nanoseconds stalledFor) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // While the notice says so, Esc or Q stops waiting: back to the title.
            if (stallShown && cancelsTheWait(event)) {
                SDL_PumpEvents();
                SDL_FlushEvent(SDL_TEXTINPUT);
                network->giveUp();
                return;
            }
            handle(event);
        }
        if (stalledFor >= stallNoticeAfter) noteStall();
    });
    std::cerr << "zoltbikes: " << network->waitingText() << std::endl;
    // The other player has a machine of their own: every pad here is ours.
    gamepads.playAll(options.role == net::Role::host ? 1 : 2);
    display->setTitleDetail(network->statusText());
    std::int64_t secondsShown = -1;
    std::string textShown = network->waitingText();
    while (!network->waitForStart(net::NetPlay::pollInterval)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!cancelsTheWait(event)) {
                handle(event);
                continue;
            }
            std::cerr << "zoltbikes: gave up waiting for the other machine\n";
            // Not the character of the key that gave up: Q would quit the title too.
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_TEXTINPUT);
            keys.ended(true);
            return NetworkStart::cancelled;
        }
        if (network->end()) {
            keys.ended(true);
            return NetworkStart::ended;
        }
        const std::int64_t secondsLeft = (network->callTimeLeft() + nsPerSecond - 1) / nsPerSecond;
        const std::string text = network->waitingText();
        if (text != textShown) {
            std::cerr << "zoltbikes: " << text << std::endl;
            // The friend pastes it into a terminal or a browser.
            if (const std::string invitation = network->invitationText(); !invitation.empty() &&
                                                                          SDL_SetClipboardText(invitation.c_str()) == 0) {
                std::cerr << "zoltbikes: copied to the clipboard: " << invitation << std::endl;
            }
        }
        if (secondsLeft != secondsShown || text != textShown) {
            textShown = text;
            display->show(noticePicture(waitingLines(options, *network, secondsLeft)));
            secondsShown = secondsLeft;
        }
    }
    pacer.anchor(0, realNow());
    return NetworkStart::started;
}

void SdlHost::partnerServiced() {
    // Waiting for a key, the clock stands where the other machine lets it;
    // running, the program is here, so no longer held up.
    const bool held =
        waitingForKey() && pacer.virtualAt(realNow()) - network->runLimit() >= stallNoticeAfter;
    if (held) {
        noteStall();
    } else if (stallShown) {
        stallOver();
    }
    if (realNow() >= nextTitleAt && !stallShown) {
        display->setTitleDetail(network->statusText());
        nextTitleAt = realNow() + titleInterval;
    }
}

void SdlHost::noteStall() {
    if (stallShown) return;
    stallShown = true;
    std::cerr << "zoltbikes: waiting for the other machine\n";
    display->setTitleDetail(network->statusText() + ", waiting for the other machine");
    display->show(noticePicture({"Waiting for the other machine", "It has fallen behind, or its network has.",
                                 "The match goes on as soon as it catches up;",
                                 "after 5 seconds without a word, it ends.", "Esc or Q: stop waiting."}));
}

void SdlHost::stallOver() {
    stallShown = false;
    display->setTitleDetail(network->statusText());
    display->show(latchedFrame());
}

void SdlHost::showNotice(const std::vector<std::string>& lines, Nanoseconds span) {
    display->show(noticePicture(lines));
    // The end is fixed once, since each event cuts a wait short and the loop then waits only for
    // what is left.
    for (const Nanoseconds end = realNow() + span; realNow() < end;) waitForEvent(end - realNow());
}

std::optional<net::EndReason> SdlHost::leaveNetworkPlay(const std::filesystem::path& recording) {
    std::cerr << "zoltbikes: " << network->summary() << '\n';
    const std::optional<net::EndReason> end = network->end();
    if (end) {
        std::vector<std::string> lines{network->endText()};
        if (!recording.empty()) {
            lines.push_back("This match is recorded for a bug report, in");
            lines.push_back(recording.string());
        }
        if (end == net::EndReason::noAnswer && !network->netOptions().online) {
            lines.push_back("Is player 1's program waiting (zoltbikes --host),");
            lines.push_back("and its UDP port open to this machine?");
        }
        lines.push_back("Back to the title: both players at this keyboard.");
        for (const std::string& line : lines) std::cerr << "zoltbikes: " << line << '\n';
        showNotice(lines, endNoticeSpan);
    }
    keepInStepWith(nullptr);
    network.reset();
    stallShown = false;
    keys.timeline().clear();
    gamepads.playAll(0);
    display->setTitleDetail("");
    return end;
}

}  // namespace platform
