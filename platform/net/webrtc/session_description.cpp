// Writing and reading the few lines of SDP a data channel needs.
#include "platform/net/webrtc/session_description.h"

#include <random>
#include <sstream>

namespace platform::net {

// Turns a SessionDescription into SDP text and back again. Writing fills one fixed template with a
// single application section. Reading goes line by line, remembers whether it stands inside the
// first data channel section, and collects values into a fresh struct whose defaults remain where
// a line is absent. Completeness is judged only after the last line, so credentials may come
// before or inside the section.
std::string writeSessionDescription(const SessionDescription& description) {
    std::random_device random;
    // The shift puts one 32-bit draw in bits 31 to 62, so the number stays below 2^63 and fits a
    // signed 64-bit reader.
    const std::uint64_t session = (std::uint64_t{random()} << 31) ^ random();
    std::ostringstream text;
    text << "v=0\r\n"
         << "o=- " << session << " 2 IN IP4 127.0.0.1\r\n"
         << "s=-\r\n"
         << "t=0 0\r\n"
         << "a=group:BUNDLE " << description.mid << "\r\n"
         << "a=msid-semantic: WMS\r\n"
         << "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\n"
         << "c=IN IP4 0.0.0.0\r\n"
         << "a=ice-ufrag:" << description.ufrag << "\r\n"
         << "a=ice-pwd:" << description.password << "\r\n"
         << "a=ice-options:trickle\r\n"
         << "a=fingerprint:" << description.fingerprint << "\r\n"
         << "a=setup:" << description.setup << "\r\n"
         << "a=mid:" << description.mid << "\r\n"
         << "a=sctp-port:" << description.sctpPort << "\r\n"
         << "a=max-message-size:262144\r\n";
    // Candidates are held with "candidate:" but without "a=", the same form
    // readSessionDescription() stores.
    for (const std::string& candidate : description.candidates) text << "a=" << candidate << "\r\n";
    return text.str();
}

std::optional<SessionDescription> readSessionDescription(const std::string& text) {
    SessionDescription description;
    std::istringstream lines(text);
    std::string line;
    bool inApplication = false;
    bool sawApplication = false;
    while (std::getline(lines, line)) {
        // getline splits at the line feed only; a carriage return left here would become part of
        // the password or fingerprint.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("m=")) {
            // The first data channel section is ours; any other is not read.
            inApplication = !sawApplication && line.find("webrtc-datachannel") != std::string::npos;
            sawApplication = sawApplication || inApplication;
            continue;
        }
        const auto value = [&](const char* prefix) -> std::optional<std::string> {
            if (!line.starts_with(prefix)) return std::nullopt;
            return line.substr(std::string(prefix).size());
        };
        // Credentials and fingerprint may stand at the session's level too.
        if (auto ufrag = value("a=ice-ufrag:")) description.ufrag = *ufrag;
        else if (auto password = value("a=ice-pwd:")) description.password = *password;
        else if (auto fingerprint = value("a=fingerprint:")) description.fingerprint = *fingerprint;
        else if (auto setup = value("a=setup:")) description.setup = *setup;
        else if (!inApplication) continue;
        else if (auto mid = value("a=mid:")) description.mid = *mid;
        else if (auto port = value("a=sctp-port:")) {
            // strtoul gives 0 for text without digits, so "abc" fails the range check just as
            // 70000 does, and the port stays 5000.
            const unsigned long number = std::strtoul(port->c_str(), nullptr, 10);
            if (number >= 1 && number <= 65535) description.sctpPort = static_cast<std::uint16_t>(number);
        } else if (auto candidate = value("a=candidate:")) description.candidates.push_back("candidate:" + *candidate);
    }
    // The setup line is not required: without it the description is returned with an empty setup.
    if (!sawApplication || description.ufrag.empty() || description.password.empty() ||
        !description.fingerprint.starts_with("sha-256 ")) {
        return std::nullopt;
    }
    return description;
}

}  // namespace platform::net
