#!/usr/bin/env python3
# The smallest useful ZoltBikes bot: straight on while the point ahead is
# free, else the first free side. See docs/bot-protocol.md.
import sys

STEP = {"N": (0, -1), "E": (1, 0), "S": (0, 1), "W": (-1, 0)}
LEFT = {"N": "W", "W": "S", "S": "E", "E": "N"}
RIGHT = {v: k for k, v in LEFT.items()}

for line in sys.stdin:
    words = line.split()
    if words[0] != "tick":
        continue  # the first line names the protocol and the player
    x, y, heading, field = int(words[6]), int(words[7]), words[8], words[-1]

    def free(h):
        nx, ny = x + STEP[h][0], y + STEP[h][1]
        return 0 <= nx < 39 and 0 <= ny < 39 and field[ny * 39 + nx] == "."

    answer = "straight" if free(heading) else "left" if free(LEFT[heading]) else "right"
    print(answer, flush=True)
