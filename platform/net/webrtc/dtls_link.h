// The DTLS side of a data channel (OpenSSL): one self-signed certificate for
// the process, whose fingerprint goes in our SDP; the peer's certificate
// must have the fingerprint of its SDP. Records go out one datagram each
// through `send`; what the peer sends comes in through `received`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

typedef struct ssl_st SSL;

namespace platform::net {

class DtlsLink {
public:
    using Bytes = std::span<const std::uint8_t>;
    // "sha-256 AB:CD:...", as an SDP's fingerprint line gives it; empty when
    // OpenSSL could make no certificate.
    static const std::string& localFingerprint();

    // `client` starts the handshake (the side whose SDP says setup:active).
    DtlsLink(bool client, std::string remoteFingerprint, std::function<void(Bytes)> send);
    ~DtlsLink();
    DtlsLink(const DtlsLink&) = delete;
    DtlsLink& operator=(const DtlsLink&) = delete;

    void start();
    // A datagram from the peer; the plain bytes of each record go to `plain`.
    void received(Bytes datagram, const std::function<void(Bytes)>& plain);
    void write(Bytes plain);
    // Resends a handshake flight that has gone unanswered (call often).
    void tick();
    bool established() const { return done; }
    bool failed() const { return !failure.empty(); }
    const std::string& failureText() const { return failure; }

    // For the BIO that carries the records.
    void sendRecord(Bytes record) { sendDatagram(record); }

private:
    void advanceHandshake();

    SSL* ssl = nullptr;
    bool client;
    std::string expectedFingerprint;
    std::function<void(Bytes)> sendDatagram;
    bool started = false;
    bool done = false;
    std::string failure;
};

}  // namespace platform::net
