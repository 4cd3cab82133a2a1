// DTLS 1.2 through OpenSSL, with memory for the records that come in and a
// BIO of our own for those that go out, so that each is one datagram.
#include "platform/net/webrtc/dtls_link.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {

// Given to OpenSSL both by the BIO's answer and by SSL_set_mtu, so that handshake messages are
// split into fragments that fit one datagram.
constexpr int linkMtu = 1200;

// Writes each byte as two hex digits, high half first: 0xAB becomes "AB". A SHA-256 digest of 32
// bytes gives 8 + 64 + 31 = 103 characters, colons included. Empty when the digest can't be made.
std::string fingerprintOf(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!X509_digest(certificate, EVP_sha256(), digest, &length)) return {};
    static const char hex[] = "0123456789ABCDEF";
    std::string text = "sha-256 ";
    for (unsigned i = 0; i < length; ++i) {
        if (i) text += ':';
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

// A null context means that making the certificate failed. Otherwise the context lives as long as
// the process, and each link makes its SSL from it.
struct Identity {
    SSL_CTX* context = nullptr;
    std::string fingerprint;
};

// The process's one certificate: a browser makes one per connection, but
// the fingerprint in the SDP is what is checked, so one is as good.
const Identity& identity() {
    // Runs once, on the first call, and the result is kept even when it is a failure: there is no
    // second try.
    static const Identity made = [] {
        Identity result;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        if (!key || !certificate) return result;
        std::uint32_t serial = 0;
        RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
        X509_set_version(certificate, 2);
        // The mask clears the top bit, so the serial stays positive where long has 32 bits.
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial & 0x7fffffff);
        // Valid from a day ago, so that a peer whose clock runs somewhat behind doesn't find it
        // not yet valid, until 30 days from now.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -86400);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 30L * 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("zoltbikes"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes it self-signed. The signature covers
        // the fields set above, so signing has to come last.
        X509_set_issuer_name(certificate, name);
        if (!X509_sign(certificate, key, EVP_sha256())) return result;
        SSL_CTX* context = SSL_CTX_new(DTLS_method());
        SSL_CTX_set_min_proto_version(context, DTLS1_2_VERSION);
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
        // Any certificate passes here; its fingerprint is checked against the SDP's.
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
                           [](int, X509_STORE_CTX*) { return 1; });
        result.context = context;
        result.fingerprint = fingerprintOf(certificate);
        // The context holds its own references to the certificate and key, so ours can be let go.
        X509_free(certificate);
        EVP_PKEY_free(key);
        return result;
    }();
    return made;
}

BIO_METHOD* datagramOutMethod() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zoltbikes datagrams");
        BIO_meth_set_create(made, [](BIO* bio) {
            // OpenSSL refuses to write to a BIO that isn't marked as initialised.
            BIO_set_init(bio, 1);
            return 1;
        });
        // Each write leaves at once as one datagram, and the whole length is reported as written:
        // a datagram lost further on looks to OpenSSL like loss on the network.
        BIO_meth_set_write(made, [](BIO* bio, const char* bytes, int length) {
            static_cast<DtlsLink*>(BIO_get_data(bio))
                ->sendRecord({reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length)});
            return length;
        });
        BIO_meth_set_ctrl(made, [](BIO*, int command, long, void*) -> long {
            switch (command) {
            // A handshake flight ends with a flush, which must report success or the handshake
            // stops there.
            case BIO_CTRL_FLUSH: return 1;
            case BIO_CTRL_DGRAM_QUERY_MTU: return linkMtu;
            default: return 0;
            }
        });
        return made;
    }();
    return method;
}

// Hex digits may come in either case in an SDP. The unsigned char parameter matters, as
// std::tolower is undefined for negative values.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

const std::string& DtlsLink::localFingerprint() { return identity().fingerprint; }

DtlsLink::DtlsLink(bool isClient, std::string remoteFingerprint, std::function<void(Bytes)> send)
    : client(isClient), expectedFingerprint(std::move(remoteFingerprint)), sendDatagram(std::move(send)) {
    // ssl stays null in this case; since failure is set, the other methods return before they
    // touch it.
    if (!identity().context) {
        failure = "OpenSSL made no certificate.";
        return;
    }
    ssl = SSL_new(identity().context);
    BIO* in = BIO_new(BIO_s_mem());
    // An empty memory BIO would otherwise read as end of file. With -1 OpenSSL reports
    // SSL_ERROR_WANT_READ, meaning that it waits for the next datagram.
    BIO_set_mem_eof_return(in, -1);
    BIO* out = BIO_new(datagramOutMethod());
    // The BIO keeps a bare pointer to this object, so the link must stay where it was made.
    BIO_set_data(out, this);
    // The SSL now owns both BIOs, and SSL_free releases them.
    SSL_set_bio(ssl, in, out);
    SSL_set_options(ssl, SSL_OP_NO_QUERY_MTU);
    SSL_set_mtu(ssl, linkMtu);
    if (client) SSL_set_connect_state(ssl);
    else SSL_set_accept_state(ssl);
}

DtlsLink::~DtlsLink() {
    if (!ssl) return;
    // Sends the closing alert through sendDatagram, so whatever that calls must still be alive
    // when the link is destroyed.
    if (done) SSL_shutdown(ssl);
    SSL_free(ssl);
}

void DtlsLink::start() {
    if (started || failed()) return;
    started = true;
    advanceHandshake();
}

void DtlsLink::advanceHandshake() {
    // Goes as far as the bytes received so far allow, and is called again for each datagram until
    // it returns 1.
    const int result = SSL_do_handshake(ssl);
    if (result == 1) {
        X509* certificate = SSL_get1_peer_certificate(ssl);
        const std::string seen = certificate ? fingerprintOf(certificate) : std::string();
        X509_free(certificate);
        // The verify callback accepts any certificate, so this comparison is what ties the link to
        // the peer named in the signaling. done is set only past it, and without done no plain
        // bytes go in or out.
        if (lowered(seen) != lowered(expectedFingerprint)) {
            failure = "The other side's certificate is not the one its offer named.";
            return;
        }
        done = true;
        return;
    }
    const int error = SSL_get_error(ssl, result);
    // Wanting to read is the normal result between flights; anything but the two waiting states
    // ends the link for good.
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
        failure = "The encrypted handshake failed.";
        ERR_clear_error();
    }
}

void DtlsLink::received(Bytes datagram, const std::function<void(Bytes)>& plain) {
    if (!ssl || failed()) return;
    BIO_write(SSL_get_rbio(ssl), datagram.data(), static_cast<int>(datagram.size()));
    if (!done) {
        // The server's side begins when the client's hello comes.
        started = true;
        advanceHandshake();
        // Falls through when this datagram completed the handshake, so that application data
        // already waiting is read now and not left until the next datagram.
        if (!done) return;
    }
    std::uint8_t buffer[4096];
    for (;;) {
        const int length = SSL_read(ssl, buffer, sizeof buffer);
        if (length > 0) {
            // The bytes lie in the local buffer, so the callback must copy what it wants to keep.
            plain({buffer, static_cast<std::size_t>(length)});
            continue;
        }
        // SSL_ERROR_WANT_READ is the usual way out: the records received are used up. The error is
        // read before the queue is cleared, because SSL_get_error looks at that queue.
        const int error = SSL_get_error(ssl, length);
        if (error == SSL_ERROR_ZERO_RETURN) failure = "The other side closed the encrypted link.";
        else if (error != SSL_ERROR_WANT_READ) failure = "The encrypted link broke.";
        ERR_clear_error();
        return;
    }
}

void DtlsLink::write(Bytes plain) {
    if (!done || failed()) return;
    // A failed write is dropped like a lost datagram. Its error is cleared so that a later
    // SSL_get_error doesn't take it for its own.
    if (SSL_write(ssl, plain.data(), static_cast<int>(plain.size())) <= 0) ERR_clear_error();
}

void DtlsLink::tick() {
    // Does nothing until OpenSSL's own resend timer has run out, so calling it often is cheap.
    if (ssl && started && !done && !failed()) DTLSv1_handle_timeout(ssl);
}

}  // namespace platform::net
