// Little-endian byte packing for the run-time files and the network's
// datagrams, and the envelope the files share: magic, version, payload
// length and checksum, then the payload.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::bgi {

class ByteWriter {
public:
    void put(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> out;
};

// Reads fields in order; reading past the end yields zeros and clears ok().
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : data(bytes) {}
    std::uint64_t get(int bytes) {
        if (data.size() - offset < static_cast<std::size_t>(bytes)) {
            good = false;
            offset = data.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t(data[offset++]) << (8 * i);
        return value;
    }
    std::int8_t getSigned8() { return static_cast<std::int8_t>(get(1)); }
    bool ok() const { return good; }
    bool atEnd() const { return offset == data.size(); }

private:
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    bool good = true;
};

// The envelope around a file's payload.
std::vector<std::uint8_t> wrapPayload(std::string_view magic, int version,
                                      std::span<const std::uint8_t> payload);
// The payload inside `bytes`, checked against magic, version, length and
// checksum; false with a reason otherwise.
bool unwrapPayload(std::span<const std::uint8_t> bytes, std::string_view magic, int version,
                   std::span<const std::uint8_t>& payload, std::string& why);

}  // namespace platform::bgi
