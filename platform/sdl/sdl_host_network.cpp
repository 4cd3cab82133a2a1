// The window host against another machine: the wait for it, the session's
// share of the host's work, and the way back to playing alone.
#include <SDL.h>

#include <iostream>

#include "platform/net/udp_socket.h"
#include "platform/realtime/notice_picture.h"
#include "platform/realtime/real_clock.h"
#include "platform/sdl/sdl_host.h"

namespace platform {

namespace {

constexpr Nanoseconds titleInterval = nsPerSecond;
constexpr Nanoseconds endNoticeSpan = 4 * nsPerSecond;

std::string playerLine(const net::NetOptions& options) {
    return options.role == net::Role::host ? "You are player 1: A and D steer the top bike."
                                           : "You are player 2: the cursor keys steer the bottom bike.";
}

}  // namespace

SdlHost::NetworkStart SdlHost::startNetworkPlay(const net::NetOptions& options, std::string& whyNot) {
    network = net::NetPlay::open(options, keys.timeline(), whyNot);
    if (!network) return NetworkStart::failed;
    keepInStepWith(network.get());
    network->whileBlocked([this] { pumpEvents(); });
    std::cerr << "zoltbikes: " << network->waitingText() << std::endl;
    // The other player has a machine of their own: every pad here is ours.
    gamepads.playAll(options.role == net::Role::host ? 1 : 2);
    display->setTitleDetail(network->statusText());
    std::vector<std::string> lines{network->waitingText()};
    if (options.role == net::Role::host) {
        const std::vector<std::string> addresses = net::localAddresses(3);
        std::string line = "This machine:";
        for (const std::string& address : addresses) line += " " + address;
        if (!addresses.empty()) lines.push_back(line);
    }
    lines.push_back(playerLine(options));
    lines.push_back("Close the window to give up.");
    display->show(noticePicture(lines));
    while (!network->waitForStart(net::NetPlay::pollInterval)) {
        pumpEvents();
        if (network->end()) return NetworkStart::ended;
    }
    pacer.anchor(0, realNow());
    return NetworkStart::started;
}

void SdlHost::partnerServiced() {
    if (realNow() >= nextTitleAt) {
        display->setTitleDetail(network->statusText());
        nextTitleAt = realNow() + titleInterval;
    }
}

void SdlHost::showNotice(const std::vector<std::string>& lines, Nanoseconds span) {
    display->show(noticePicture(lines));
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
        lines.push_back("Back to the title: both players at this keyboard.");
        for (const std::string& line : lines) std::cerr << "zoltbikes: " << line << '\n';
        showNotice(lines, endNoticeSpan);
    }
    keepInStepWith(nullptr);
    network.reset();
    keys.timeline().clear();
    gamepads.playAll(0);
    display->setTitleDetail("");
    return end;
}

}  // namespace platform
