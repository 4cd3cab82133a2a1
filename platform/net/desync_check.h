// Both machines fold the visible page into a running checksum at fixed
// points of the virtual clock and compare what they get: two programs that
// drew differently have fallen out of step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine/machine.h"

namespace platform::net {

// Checkpoints fall every this much virtual time.
constexpr Nanoseconds checkpointInterval = 20'000'000;

// The running checksum `sum` with the picture folded in.
std::uint32_t foldPicture(std::uint32_t sum, const Picture& picture);

class DesyncCheck {
public:
    // Our running checksum after checkpoint `index` (1, 2, ...).
    void local(std::uint32_t index, std::uint32_t sum);
    // The peer's running checksum after its checkpoint `index` (0: none
    // yet). False when it differs from ours there; one we have not reached
    // is kept until we do.
    bool peer(std::uint32_t index, std::uint32_t sum);
    std::uint32_t latestIndex() const { return latest; }
    std::uint32_t latestSum() const { return sums[latest % sums.size()]; }

private:
    bool compare(std::uint32_t index, std::uint32_t sum) const;

    // Ours, for as far back as the peer can lag (the peers stay within an
    // input delay of each other; this holds several seconds).
    std::array<std::uint32_t, 512> sums{};
    std::uint32_t latest = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> ahead;  // the peer's, beyond ours
};

}  // namespace platform::net
