// Encoding and strict decoding of the peers' messages.
#include "platform/net/wire.h"

#include <algorithm>
#include <array>

#include "platform/files/bgi_bytes.h"
#include "platform/machine/key_codes.h"

namespace platform::net {

namespace {

using bgi::ByteReader;
using bgi::ByteWriter;

// Packs a Message into one datagram and reads it back. Encoding writes the magic, the version and
// a type byte, then the body's fields; decoding reads the same fields in the same order. Nothing
// on the wire names a field, so a change to one side must be made to the other and to the size
// constants. Sizes and ranges are checked along the way, and a failure gives no message instead of
// a half-filled one. The values below are the type bytes themselves.
enum class Type : std::uint8_t { hello = 1, welcome = 2, refuse = 3, data = 4, goodbye = 5 };

constexpr std::uint8_t magic0 = 'Z';
constexpr std::uint8_t magic1 = 'B';
// Header, secret, four 32-bit fields, state, input delay, two times, five 32-bit fields and the
// key count: 69 bytes. With 32 keys of 10 bytes a packet reaches 389, still under maxDatagram.
constexpr std::size_t dataFixedSize = 5 + 8 + 4 * 4 + 1 + 2 + 8 + 8 + 4 * 5 + 1;
// The 5-byte header and a 2-byte version; refuseSize adds the 4-byte nonce.
constexpr std::size_t legacyRefuseSize = 7;
constexpr std::size_t refuseSize = 11;
// Header 5, secret 8, reason 1, key count 4, horizon 8.
constexpr std::size_t goodbyeSize = 26;
constexpr std::size_t keySize = 10;

// Virtual times are never negative and never near the end of the range.
constexpr Nanoseconds latestTime = Nanoseconds{1} << 60;

constexpr std::array<std::uint8_t, 10> greyKeyScanCodes{scan::home,     scan::up,     scan::pageUp, scan::left,
                                                        scan::right,    scan::end,    scan::down,   scan::pageDown,
                                                        scan::insert,   scan::del};

void putTime(ByteWriter& out, Nanoseconds time) { out.put(static_cast<std::uint64_t>(time), 8); }

// The comparison is unsigned, so a negative time, which putTime() casts to 2^63 or more, is
// refused too. On failure `time` is left as it was.
bool getTime(ByteReader& in, Nanoseconds& time) {
    const std::uint64_t raw = in.get(8);
    if (raw >= static_cast<std::uint64_t>(latestTime)) return false;
    time = static_cast<Nanoseconds>(raw);
    return true;
}

void putSecret(ByteWriter& out, const Secret& secret) {
    out.put(secret.joiner, 4);
    out.put(secret.host, 4);
}

Secret getSecret(ByteReader& in) {
    Secret secret;
    secret.joiner = static_cast<std::uint32_t>(in.get(4));
    secret.host = static_cast<std::uint32_t>(in.get(4));
    return secret;
}

void putData(ByteWriter& out, const Data& d) {
    putSecret(out, d.secret);
    out.put(d.sequence, 4);
    out.put(d.sentAtUs, 4);
    out.put(d.echoUs, 4);
    out.put(d.echoHeldUs, 4);
    // Bit 0 is started and bit 1 is held, so 3 is the largest value getData() accepts.
    out.put((d.started ? 1 : 0) | (d.held ? 2 : 0), 1);
    out.put(d.inputDelayMs, 2);
    putTime(out, d.clock);
    putTime(out, d.horizon);
    out.put(d.keyCount, 4);
    out.put(d.keysReceived, 4);
    out.put(d.checkpoint, 4);
    out.put(d.checksum, 4);
    out.put(d.firstKey, 4);
    // The list is not capped here: getData() refuses more than maxKeysPerPacket, so whoever fills
    // `keys` must keep to that limit.
    out.put(d.keys.size(), 1);
    for (const TimedKey& k : d.keys) {
        putTime(out, k.at);
        out.put(k.key.code, 1);
        out.put(k.key.scanCode, 1);
    }
}

// `size` is that of the whole datagram, header included, as in dataFixedSize. The first check
// covers the fixed fields, so they can be read before the key count is known.
std::optional<Data> getData(ByteReader& in, std::size_t size) {
    if (size < dataFixedSize) return std::nullopt;
    Data d;
    d.secret = getSecret(in);
    d.sequence = static_cast<std::uint32_t>(in.get(4));
    d.sentAtUs = static_cast<std::uint32_t>(in.get(4));
    d.echoUs = static_cast<std::uint32_t>(in.get(4));
    d.echoHeldUs = static_cast<std::uint32_t>(in.get(4));
    const std::uint64_t state = in.get(1);
    if (state > 3) return std::nullopt;
    d.started = (state & 1) != 0;
    d.held = (state & 2) != 0;
    d.inputDelayMs = static_cast<std::uint16_t>(in.get(2));
    if (!getTime(in, d.clock) || !getTime(in, d.horizon)) return std::nullopt;
    d.keyCount = static_cast<std::uint32_t>(in.get(4));
    d.keysReceived = static_cast<std::uint32_t>(in.get(4));
    d.checkpoint = static_cast<std::uint32_t>(in.get(4));
    d.checksum = static_cast<std::uint32_t>(in.get(4));
    d.firstKey = static_cast<std::uint32_t>(in.get(4));
    const std::size_t count = in.get(1);
    // The count must account for every remaining byte: 3 keys need exactly 69 + 30 = 99. This
    // comes before the resize and the key loop, so neither works from an unchecked count.
    if (count > maxKeysPerPacket || size != dataFixedSize + count * keySize) return std::nullopt;
    // The keys claimed must all exist in the sender's stream.
    if (std::uint64_t{d.firstKey} + count > d.keyCount) return std::nullopt;
    d.keys.resize(count);
    for (TimedKey& k : d.keys) {
        if (!getTime(in, k.at)) return std::nullopt;
        k.key.code = static_cast<std::uint8_t>(in.get(1));
        k.key.scanCode = static_cast<std::uint8_t>(in.get(1));
        if (!isKeystroke(k.key)) return std::nullopt;
    }
    // Only a strictly earlier time counts as out of order: keys at 5, 5, 7 pass, keys at 5, 7, 6
    // do not.
    const auto earlier = [](const TimedKey& a, const TimedKey& b) { return a.at < b.at; };
    if (!std::is_sorted(d.keys.begin(), d.keys.end(), earlier)) return std::nullopt;
    return d;
}

}  // namespace

// A key has either a character code or a scan code, not both: code 65 passes with scan code 0 and
// fails with any other. Codes 28 to 31 and those above 126 are refused.
bool isKeystroke(Keystroke key) {
    if (key.code != 0) return key.scanCode == 0 && (key.code <= 27 || (key.code >= 32 && key.code <= 126));
    const bool functionKey = key.scanCode >= scan::f1 && key.scanCode < scan::f1 + 10;
    return functionKey ||
           std::find(greyKeyScanCodes.begin(), greyKeyScanCodes.end(), key.scanCode) != greyKeyScanCodes.end();
}

// Writes the message as given, without the checks decode() makes, so bad field values show only
// when the peer drops the packet.
std::vector<std::uint8_t> encode(const Message& message) {
    ByteWriter out;
    out.put(magic0, 1);
    out.put(magic1, 1);
    out.put(message.version, 2);
    std::visit(
        [&out](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Hello>) {
                out.put(static_cast<int>(Type::hello), 1);
                out.put(body.joiner, 4);
            } else if constexpr (std::is_same_v<T, Welcome>) {
                out.put(static_cast<int>(Type::welcome), 1);
                putSecret(out, body.secret);
            } else if constexpr (std::is_same_v<T, Refuse>) {
                out.put(static_cast<int>(Type::refuse), 1);
                out.put(body.version, 2);
                // Versions before 3 read only the refusal without a nonce.
                if (body.joiner != 0) out.put(body.joiner, 4);
            } else if constexpr (std::is_same_v<T, Data>) {
                out.put(static_cast<int>(Type::data), 1);
                putData(out, body);
            } else {
                // This branch takes whatever alternative is left, which is Goodbye; a new one in
                // Body needs its own branch above.
                out.put(static_cast<int>(Type::goodbye), 1);
                putSecret(out, body.secret);
                out.put(static_cast<int>(body.reason), 1);
                out.put(body.keyCount, 4);
                putTime(out, body.horizon);
            }
        },
        message.body);
    // A member of a local object is not moved by a plain return, so without std::move the bytes
    // would be copied.
    return std::move(out.out);
}

std::optional<Message> decode(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < 5 || datagram.size() > maxDatagram) return std::nullopt;
    ByteReader in(datagram);
    // Each get() consumes a byte, and || runs left to right, so the second comparison sees the
    // second byte.
    if (in.get(1) != magic0 || in.get(1) != magic1) return std::nullopt;
    Message message;
    message.version = static_cast<std::uint16_t>(in.get(2));
    // Any byte may be cast here; one that matches no case, such as 0 or 6, reaches the final
    // return and gives nothing.
    const auto type = static_cast<Type>(in.get(1));
    const bool ours = message.version == netVersion;
    const std::size_t size = datagram.size();
    switch (type) {
    case Type::hello:
        if (size != 9) return std::nullopt;
        message.body = Hello{static_cast<std::uint32_t>(in.get(4))};
        return message;
    case Type::refuse: {
        if (size != legacyRefuseSize && size != refuseSize) return std::nullopt;
        Refuse refuse;
        refuse.version = static_cast<std::uint16_t>(in.get(2));
        refuse.joiner = size == refuseSize ? static_cast<std::uint32_t>(in.get(4)) : 0;
        // encode() leaves a zero nonce out and writes the short form, so a long form carrying zero
        // is malformed.
        if (size == refuseSize && refuse.joiner == 0) return std::nullopt;
        message.body = refuse;
        return message;
    }
    case Type::welcome:
        if (!ours || size != 13) return std::nullopt;
        message.body = Welcome{getSecret(in)};
        return message;
    case Type::data: {
        if (!ours) return std::nullopt;
        std::optional<Data> data = getData(in, size);
        if (!data) return std::nullopt;
        message.body = std::move(*data);
        return message;
    }
    case Type::goodbye: {
        if (!ours || size != goodbyeSize) return std::nullopt;
        Goodbye goodbye;
        goodbye.secret = getSecret(in);
        const std::uint64_t reason = in.get(1);
        // Checked as a number before the cast, so that `reason` holds only named values.
        if (reason != 1 && reason != 2) return std::nullopt;
        goodbye.reason = static_cast<GoodbyeReason>(reason);
        goodbye.keyCount = static_cast<std::uint32_t>(in.get(4));
        if (!getTime(in, goodbye.horizon)) return std::nullopt;
        message.body = goodbye;
        return message;
    }
    }
    return std::nullopt;
}

}  // namespace platform::net
