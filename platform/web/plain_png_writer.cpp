// PNG output with no library: the browser build has no libpng. The image
// data is stored uncompressed (deflate's stored blocks), which every reader
// takes and which needs no more than two checksums.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/headless/png_writer.h"
#include "platform/machine/palette.h"

namespace platform {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        // One step for each bit of n, lowest first. For n = 128 seven shifts bring the bit down to
        // 1, and the eighth makes the entry 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = crcTable();
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the sum
    // unchanged. The end inverts it again, so no data at all gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing both sums at every byte keeps them below 65521, so each fits its 16 bits in the
        // result. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data. The type's place is
// kept as an index because the inserts may move the vector's storage.
void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(&out[typeAt], out.size() - typeAt));
}

// A zlib stream of stored blocks.
Bytes storedZlib(const Bytes& raw) {
    constexpr std::size_t maxBlock = 65535;
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty input, since the stream needs a block marked as last.
    // 70000 bytes make two blocks, of 65535 and 4465.
    do {
        const std::size_t length = std::min(maxBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, then its complement the same way: 4465 is 0x1171,
        // written 71 11 8E EE. Two bytes hold no more than 65535, hence maxBlock.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The checksum is of the raw bytes, without the block headers, and goes high byte first,
    // unlike the lengths.
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

void writePng(const std::filesystem::path& file, const Frame& shot) {
    // Each row: filter type 0 (none), then RGB.
    Bytes raw;
    // A row takes one filter byte and three bytes a pixel: 320 x 200 would need 200 * 961 =
    // 192200.
    raw.reserve(static_cast<std::size_t>(shot.height) * (1 + 3 * static_cast<std::size_t>(shot.width)));
    for (int y = 0; y < shot.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < shot.width; ++x) {
            // The mask keeps the palette index within 0 to 15 whatever the pixel's higher bits
            // hold.
            const Rgb colour = vgaPalette[shot.at(x, y) & 15];
            raw.insert(raw.end(), {colour.r, colour.g, colour.b});
        }
    }
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(shot.width));
    putBigEndian(header, static_cast<std::uint32_t>(shot.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!writeWholeFile(file, bytes)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace platform
