#!/usr/bin/env python3
# A strong ZoltBikes bot in a page: the arena as bits of one integer, each
# way scored by the race for territory (the points each rider reaches first),
# a head-on crash counted as nearly a loss, and once walled apart, the room
# left with the walls hugged. See docs/bot-protocol.md.
import sys

W = 41  # a row: the 39 points of the field and a closed point each side
STEP = {"N": -W, "E": 1, "S": W, "W": -1}
LEFT = {"N": "W", "W": "S", "S": "E", "E": "N"}
RIGHT = {v: k for k, v in LEFT.items()}
FIELD = 0
for fy in range(39):
    for fx in range(39):
        FIELD |= 1 << ((fy + 1) * W + fx + 1)


def spread(bits, free):
    return (bits | bits << 1 | bits >> 1 | bits << W | bits >> W) & free


def race(free, mine, theirs):
    """Points each side reaches first, and whether the two fronts meet."""
    met = False
    while True:
        grow_mine = spread(mine, free) & ~mine & ~theirs
        grow_theirs = spread(theirs, free) & ~mine & ~theirs
        if not grow_mine and not grow_theirs:
            return mine.bit_count(), theirs.bit_count(), met
        both = grow_mine & grow_theirs
        met = met or bool(both) or bool(spread(mine, FIELD) & theirs)
        mine |= grow_mine & ~both
        theirs |= grow_theirs & ~both
        free &= ~both


def choose(words):
    mx, my, mh = int(words[6]), int(words[7]), words[8]
    ox, oy, oh = int(words[10]), int(words[11]), words[12]
    free = 0
    for i, c in enumerate(words[14]):
        if c == ".":
            free |= 1 << ((i // 39 + 1) * W + i % 39 + 1)
    me, other = (my + 1) * W + mx + 1, (oy + 1) * W + ox + 1
    their_next = {other + STEP[h] for h in (oh, LEFT[oh], RIGHT[oh])}
    best, best_score = "straight", None
    for answer, h in (("straight", mh), ("left", LEFT[mh]), ("right", RIGHT[mh])):
        to = me + STEP[h]
        if not free >> to & 1:
            score = -10**9
        else:
            rest = free & ~(1 << to)
            mine, theirs, met = race(rest, 1 << to, 1 << other)
            hug = 4 - spread(1 << to, rest).bit_count()
            score = 8 * (mine - theirs) + hug if met else 8 * mine + hug
            if to in their_next:
                score -= 10**6
        if best_score is None or score > best_score:
            best, best_score = answer, score
    return best


for line in sys.stdin:
    words = line.split()
    if words and words[0] == "tick":
        print(choose(words), flush=True)
