// Breadth-first searches over the perceived arena: the room a rider has left
// and the territory it reaches first.
#include "match/arena_search.h"

#include <cstring>

namespace {

constexpr std::uint8_t nobody = 0;
constexpr std::uint8_t me = 1;
constexpr std::uint8_t them = 2;
constexpr std::uint8_t both = 3;  // reached by both at the same step

}  // namespace

int RoomFrom(const OpenPoints& open, int from) {
    std::uint8_t seen[pointCount];
    std::memset(seen, 0, sizeof seen);
    std::int16_t queue[pointCount];
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<std::int16_t>(from);
    seen[from] = 1;
    while (head < tail) {
        const int point = queue[head++];
        for (const int step : stepOf) {
            const int next = point + step;
            if (open[next] && !seen[next]) {
                seen[next] = 1;
                queue[tail++] = static_cast<std::int16_t>(next);
            }
        }
    }
    return tail - 1;
}

// Layer by layer, so that a point both riders reach at the same step
// belongs to neither. The closed points around the field keep every
// neighbour inside the grids.
Territory TerritoryBetween(const OpenPoints& open, int mine, int theirs, bool theirsAhead) {
    std::uint8_t owner[pointCount];
    std::memset(owner, nobody, sizeof owner);
    std::int16_t reachedAt[pointCount];
    std::int16_t layers[2][pointCount];
    int sizes[2] = {0, 0};
    Territory territory{0, 0, false};
    // Seeds stand on closed points and are not counted.
    const auto claim = [&](int point, std::uint8_t who, int layer, int slot) {
        territory.mine += who == me && open[point];
        territory.theirs += who == them && open[point];
        owner[point] = who;
        reachedAt[point] = static_cast<std::int16_t>(layer);
        layers[slot][sizes[slot]++] = static_cast<std::int16_t>(point);
    };
    claim(theirs, them, 0, 0);
    if (!theirsAhead) {
        claim(mine, me, 0, 0);
    }
    for (int layer = 0, current = 0; sizes[current] > 0; ++layer, current = 1 - current) {
        const int next = 1 - current;
        sizes[next] = 0;
        if (theirsAhead && layer == 0) {
            claim(mine, me, 1, next);
        }
        for (int i = 0; i < sizes[current]; ++i) {
            const int point = layers[current][i];
            const std::uint8_t who = owner[point];
            for (const int step : stepOf) {
                const int to = point + step;
                if (!open[to]) {
                    continue;
                }
                if (owner[to] == nobody) {
                    claim(to, who, layer + 1, next);
                } else if (owner[to] != who) {
                    territory.touching = true;
                    if (reachedAt[to] == layer + 1 && owner[to] != both) {
                        territory.mine -= owner[to] == me;
                        territory.theirs -= owner[to] == them;
                        owner[to] = both;
                    }
                }
            }
        }
    }
    return territory;
}

int ClosedNeighbours(const OpenPoints& open, int point) {
    int closed = 0;
    for (const int step : stepOf) {
        closed += open[point + step] == 0;
    }
    return closed;
}
