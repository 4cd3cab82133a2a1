// The SDP of a data channel's offer or answer: one application section,
// UDP/DTLS/SCTP, as browsers write and read it. Only what the channel needs
// is read: the ICE credentials, the certificate's fingerprint, the DTLS
// role, the section's id, the SCTP port and any candidates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

struct SessionDescription {
    std::string ufrag;
    std::string password;
    std::string fingerprint;  // "sha-256 AB:CD:..."
    std::string setup;        // "actpass" in an offer, "active" or "passive" in an answer
    std::string mid = "0";
    std::uint16_t sctpPort = 5000;
    std::vector<std::string> candidates;  // "candidate:..." lines
};

std::string writeSessionDescription(const SessionDescription& description);
// Nothing when the text has no data channel section with credentials and a
// SHA-256 fingerprint.
std::optional<SessionDescription> readSessionDescription(const std::string& text);

}  // namespace platform::net
