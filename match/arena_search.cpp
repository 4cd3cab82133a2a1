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

namespace {

// A depth-first search's record of the points it met, kept out of the
// stack: the page's stack is small.
struct ChamberSearch {
    std::int16_t order[pointCount];   // 0: not met yet
    std::int16_t low[pointCount];
    std::int16_t parent[pointCount];
    std::uint8_t nextStep[pointCount];
    std::int16_t even[pointCount];  // this point's chamber below it, by colour
    std::int16_t odd[pointCount];
    std::int16_t beyond[pointCount];  // the best room behind an articulation point below it
};

ChamberSearch chambers;

// A path from a point of one colour alternates colours.
int PathThrough(int sameColour, int otherColour) {
    return (sameColour < otherColour + 1 ? sameColour : otherColour + 1) +
           (otherColour < sameColour ? otherColour : sameColour);
}

int Larger(int a, int b) { return a > b ? a : b; }

void Finish(ChamberSearch& s, int child) {
    const int point = s.parent[child];
    s.low[point] = s.low[point] < s.low[child] ? s.low[point] : s.low[child];
    if (s.low[child] >= s.order[point]) {
        // Nothing below `child` leads back above `point`: a chamber of its own.
        const bool childEven = child % 2 == 0;
        const int same = childEven ? s.even[child] : s.odd[child];
        const int other = childEven ? s.odd[child] : s.even[child];
        s.beyond[point] = static_cast<std::int16_t>(Larger(s.beyond[point], PathThrough(same, other) + s.beyond[child]));
    } else {
        s.even[point] = static_cast<std::int16_t>(s.even[point] + s.even[child]);
        s.odd[point] = static_cast<std::int16_t>(s.odd[point] + s.odd[child]);
        s.beyond[point] = static_cast<std::int16_t>(Larger(s.beyond[point], s.beyond[child]));
    }
}

}  // namespace

// Points are coloured by x + y, which with an odd lattice size is the
// number's own parity.
ChamberFill FillEstimate(const OpenPoints& open, int from) {
    ChamberSearch& s = chambers;
    std::memset(s.order, 0, sizeof s.order);
    int count = 0;
    const auto meet = [&](int point, int parent) {
        s.order[point] = s.low[point] = static_cast<std::int16_t>(++count);
        s.parent[point] = static_cast<std::int16_t>(parent);
        s.nextStep[point] = 0;
        s.even[point] = point % 2 == 0;
        s.odd[point] = point % 2 != 0;
        s.beyond[point] = 0;
    };
    meet(from, from);
    int point = from;
    while (true) {
        if (s.nextStep[point] == 4) {
            if (point == from) {
                return ChamberFill{s.beyond[from], count};
            }
            Finish(s, point);
            point = s.parent[point];
            continue;
        }
        const int to = point + stepOf[s.nextStep[point]++];
        if (!open[to]) {
            continue;
        }
        if (s.order[to] == 0) {
            meet(to, point);
            point = to;
        } else if (to != s.parent[point] && s.order[to] < s.low[point]) {
            s.low[point] = s.order[to];
        }
    }
}
