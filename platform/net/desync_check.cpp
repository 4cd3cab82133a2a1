// Page checksums and their comparison.
#include "platform/net/desync_check.h"

#include <cstring>

namespace platform::net {

// Reduces pictures to a running checksum and compares ours with the peer's, checkpoint by
// checkpoint. foldPicture mixes in the size first, so a text screen without pixels is folded in
// too, and then the pixels. DesyncCheck keeps our latest sums in a ring; a peer sum from beyond
// our latest checkpoint waits in ahead until a later call of peer finds that we have got there.
std::uint32_t foldPicture(std::uint32_t sum, const Picture& picture) {
    // FNV-1a over 64-bit words: fast enough for a page per checkpoint.
    std::uint64_t hash = 0xcbf29ce484222325ull ^ sum;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ull; };
    mix(static_cast<std::uint64_t>(picture.width) << 32 | static_cast<std::uint32_t>(picture.height));
    if (picture.pixels) {
        const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height;
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, picture.pixels + i, 8);
            mix(word);
        }
        for (; i < size; ++i) mix(picture.pixels[i]);
    }
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

void DesyncCheck::local(std::uint32_t index, std::uint32_t sum) {
    latest = index;
    sums[index % sums.size()] = sum;
}

bool DesyncCheck::peer(std::uint32_t index, std::uint32_t sum) {
    if (ahead && ahead->first <= latest) {
        const bool same = compare(ahead->first, ahead->second);
        ahead.reset();
        if (!same) return false;
    }
    if (index == 0) return true;
    if (index > latest) {
        // Only the first early sum is kept; replacing it each time could put off the comparison
        // again and again.
        if (!ahead) ahead = std::pair{index, sum};
        return true;
    }
    return compare(index, sum);
}

bool DesyncCheck::compare(std::uint32_t index, std::uint32_t sum) const {
    // Too old to hold: nothing to say.
    if (latest - index >= sums.size()) return true;
    // With latest at 600, index 88 has been passed over above, as slot 600 % 512 = 88 now belongs
    // to the newer sum; 89 is still held.
    return sums[index % sums.size()] == sum;
}

}  // namespace platform::net
