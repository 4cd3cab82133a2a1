// The driver file, the shared file envelope and bounded file access.
#include "platform/graphics/bgi_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files/bgi_bytes.h"
#include "platform/files/refusal.h"
#include "platform/files/whole_file.h"

namespace platform::bgi {

namespace {

// Eight characters, because envelopeBytes counts eight for the magic and unwrapPayload expects the
// other fields right after it.
constexpr std::string_view driverMagic = "ZBVGADRV";
constexpr int driverVersion = 1;
constexpr std::size_t envelopeBytes = 8 + 2 + 4 + 4;
constexpr int maxModes = 8;
constexpr timing::Ns maxCostNs = 10'000'000'000;  // ten seconds

std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

using timing::DrawingCosts;
// encodeDriver and decodeDriver both walk this table, so its order is the file's order. Adding,
// removing or moving an entry changes the layout and calls for a new driverVersion.
constexpr timing::Ns DrawingCosts::*costFields[] = {
    &DrawingCosts::callNs,       &DrawingCosts::putpixelNs,  &DrawingCosts::fillPixelNs,
    &DrawingCosts::linePixelNs,  &DrawingCosts::shapeSetupNs, &DrawingCosts::clearPixelNs,
    &DrawingCosts::modeSwitchNs,
};

// The mode number itself is not checked here. refreshHz needs no upper limit, since decodeDriver
// reads it from a single byte.
bool validMode(const ModeEntry& m) {
    return m.width >= 1 && m.width <= maxWidth && m.height >= 1 && m.height <= maxHeight &&
           m.pages >= 1 && m.pages <= maxPages && m.refreshHz >= 1;
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

// The length and checksum cover the payload alone. standardDriver's payload is 2 bytes of count, 2
// modes of 8 bytes and 7 costs of 8, 74 in all, so its file has 74 + 18 = 92 bytes.
std::vector<std::uint8_t> wrapPayload(std::string_view magic, int version,
                                      std::span<const std::uint8_t> payload) {
    ByteWriter w;
    for (char c : magic) w.put(static_cast<std::uint8_t>(c), 1);
    w.put(static_cast<std::uint64_t>(version), 2);
    w.put(payload.size(), 4);
    w.put(checksum(payload), 4);
    w.out.insert(w.out.end(), payload.begin(), payload.end());
    return w.out;
}

bool unwrapPayload(std::span<const std::uint8_t> bytes, std::string_view magic, int version,
                   std::span<const std::uint8_t>& payload, std::string& why) {
    if (bytes.empty()) return refuse(why, "the file is empty");
    // The size test comes first: it keeps memcmp and the header reads inside the bytes, and the
    // subtraction of envelopeBytes below from wrapping.
    if (bytes.size() < envelopeBytes || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0) {
        return refuse(why, "not a ZoltBikes " + std::string(magic) + " file");
    }
    ByteReader r(bytes.subspan(magic.size()));
    const auto fileVersion = r.get(2);
    const auto length = r.get(4);
    const auto sum = r.get(4);
    // The version is compared before the length and checksum, so a file of another version is
    // refused as that and not as damaged.
    if (fileVersion != static_cast<std::uint64_t>(version)) {
        return refuse(why, "unsupported version " + std::to_string(fileVersion));
    }
    if (length != bytes.size() - envelopeBytes) return refuse(why, "the file is truncated or padded");
    // A view into bytes, not a copy: the caller must keep bytes alive while using it. It is set
    // before the checksum is compared, so it counts only when the answer is true.
    payload = bytes.subspan(envelopeBytes);
    if (checksum(payload) != sum) return refuse(why, "the checksum does not match (damaged file)");
    return true;
}

Driver standardDriver() {
    return {{{0, 640, 200, 2, timing::lowModeRefreshHz}, {2, 640, 480, 1, timing::highModeRefreshHz}},
            timing::drawingCosts};
}

// Gives the first match, or null when the mode is not in the table. The pointer leads into
// driver.modes, so it holds only while that vector is unchanged.
const ModeEntry* findMode(const Driver& driver, int mode) {
    for (const ModeEntry& m : driver.modes) {
        if (m.mode == mode) return &m;
    }
    return nullptr;
}

std::vector<std::uint8_t> encodeDriver(const Driver& driver) {
    ByteWriter w;
    w.put(driver.modes.size(), 2);
    for (const ModeEntry& m : driver.modes) {
        w.put(static_cast<std::uint64_t>(m.mode), 2);
        w.put(static_cast<std::uint64_t>(m.width), 2);
        w.put(static_cast<std::uint64_t>(m.height), 2);
        w.put(static_cast<std::uint64_t>(m.pages), 1);
        w.put(static_cast<std::uint64_t>(m.refreshHz), 1);
    }
    for (auto field : costFields) w.put(static_cast<std::uint64_t>(driver.costs.*field), 8);
    return wrapPayload(driverMagic, driverVersion, w.out);
}

// Decodes into a local Driver and moves it out at the very end, so a refusal leaves the caller's
// driver as it was.
bool decodeDriver(std::span<const std::uint8_t> bytes, Driver& driver, std::string& why) {
    std::span<const std::uint8_t> payload;
    if (!unwrapPayload(bytes, driverMagic, driverVersion, payload, why)) return false;
    ByteReader r(payload);
    Driver d;
    const auto count = r.get(2);
    if (count < 1 || count > maxModes) return refuse(why, "bad mode count");
    for (std::uint64_t i = 0; i < count; ++i) {
        ModeEntry m;
        m.mode = static_cast<int>(r.get(2));
        m.width = static_cast<int>(r.get(2));
        m.height = static_cast<int>(r.get(2));
        m.pages = static_cast<int>(r.get(1));
        m.refreshHz = static_cast<int>(r.get(1));
        // Fields past the end of a short payload read as zeros. refreshHz is the last field of an
        // entry, so an entry cut off anywhere has 0 there and fails here.
        if (!validMode(m)) return refuse(why, "bad mode table");
        d.modes.push_back(m);
    }
    for (auto field : costFields) {
        const auto cost = static_cast<timing::Ns>(r.get(8));
        if (cost < 0 || cost > maxCostNs) return refuse(why, "bad drawing costs");
        d.costs.*field = cost;
    }
    // Missing costs read as zeros, which pass the range test, so it takes ok() to catch a payload
    // that ends among them. atEnd() refuses bytes left over.
    if (!r.ok() || !r.atEnd()) return refuse(why, "bad driver layout");
    driver = std::move(d);
    return true;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
    const std::optional<std::string> text = readBoundedFile(path, maxFileBytes, why);
    if (!text) return false;
    bytes.assign(text->begin(), text->end());
    return true;
}

bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why) {
    FilePtr file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return refuse(why, "cannot write " + path);
    }
    return true;
}

namespace {

// Reads `path` and decodes it; a refusal names the file.
template <typename Decoded>
bool loadFile(const std::string& path, Decoded& decoded, std::string& why,
              bool (*decode)(std::span<const std::uint8_t>, Decoded&, std::string&)) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes, why)) return false;
    if (decode(bytes, decoded, why)) return true;
    // The decoders know nothing of the path, so it is added here. readFile's reason already names
    // the file, which is why that return above adds nothing.
    why = path + ": " + why;
    return false;
}

}  // namespace

bool loadDriver(const std::string& path, Driver& driver, std::string& why) {
    return loadFile(path, driver, why, &decodeDriver);
}

bool loadFont(const std::string& path, StrokeFont& font, std::string& why) {
    return loadFile(path, font, why, &decodeFont);
}

}  // namespace platform::bgi
