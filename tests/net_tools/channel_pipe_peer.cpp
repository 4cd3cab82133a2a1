// One side of a data channel whose signaling goes through standard input
// and output, for the tests against a browser: lines "sdp TEXT" and
// "candidate TEXT", TEXT percent-encoded. Once the channel is open it sends
// COUNT numbered messages, counts the well-formed ones it receives, and
// prints "open MS", then "received N" and exits when both are done.
//   channel_pipe_peer offer|answer COUNT [--relay-only] [ICE-URL USER PASSWORD]...
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "platform/net/webrtc/channel_peer.h"
#include "platform/net/webrtc/event_loop.h"
#include "platform/realtime/real_clock.h"

using namespace platform;
using namespace platform::net;

namespace {

std::string encoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Message i: its number in 4 bytes, then 96 bytes that follow from it.
std::vector<std::uint8_t> message(std::uint32_t index) {
    std::vector<std::uint8_t> bytes(100);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(index >> (8 * k));
    for (std::size_t k = 4; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(index * 7 + k);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool offerer = std::string(argv[1]) == "offer";
    const std::uint32_t count = static_cast<std::uint32_t>(std::stoul(argv[2]));
    IceSettings settings;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--relay-only") {
            settings.relayOnly = true;
            continue;
        }
        IceServer server;
        if (i + 2 >= argc || !readIceUrl(argv[i], server)) return 2;
        server.username = argv[i + 1];
        server.credential = argv[i + 2];
        settings.servers.push_back(server);
        i += 2;
    }
    EventLoop loop;
    ChannelPeer peer(loop.context(), offerer, settings,
                     {[](const std::string& sdp) { std::cout << "sdp " << encoded(sdp) << std::endl; },
                      [](const std::string& candidate) { std::cout << "candidate " << encoded(candidate) << std::endl; }});
    std::string whyNot;
    if (!peer.start(whyNot)) {
        std::cerr << whyNot << "\n";
        return 1;
    }
    const Nanoseconds giveUpAt = realNow() + 30'000'000'000;
    std::string pending;
    std::set<std::uint32_t> heard;
    std::uint32_t sent = 0;
    bool saidOpen = false;
    while (realNow() < giveUpAt && !peer.hasFailed()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) > 0) {
            char buffer[8192];
            const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
            if (length <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(length));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const std::string line = pending.substr(0, end);
                if (line.starts_with("sdp ")) peer.heardDescription(decoded(line.substr(4)));
                if (line.starts_with("candidate ")) peer.heardCandidate(decoded(line.substr(10)));
            }
        }
        loop.iterate(2'000'000);
        if (!peer.isOpen()) continue;
        if (!saidOpen) {
            saidOpen = true;
            std::cout << "open " << peer.openedAfter() / 1'000'000 << " " << peer.pathText() << std::endl;
        }
        if (sent < count) peer.send(message(sent++));
        for (; !peer.inbox().empty(); peer.inbox().pop_front()) {
            const std::vector<std::uint8_t>& bytes = peer.inbox().front();
            if (bytes.size() != 100) continue;
            const std::uint32_t index = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
            if (index < count && bytes == message(index)) heard.insert(index);
        }
        if (sent == count && heard.size() == count) break;
    }
    // A moment for the last messages to leave.
    for (int i = 0; i < 20; ++i) loop.iterate(10'000'000);
    std::cout << "received " << heard.size() << std::endl;
    if (peer.hasFailed()) std::cerr << peer.failureText() << "\n";
    return heard.size() == count ? 0 : 1;
}
