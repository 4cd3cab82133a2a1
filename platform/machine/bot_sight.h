// What a bot, like a computer rider, may see when it decides.
#pragma once

#include <cstdint>

// One rider as a bot sees it: field coordinates 0..38, heading 0 north (y
// falls), 1 east, 2 south, 3 west.
struct BotRiderSight {
    int x = 0;
    int y = 0;
    int heading = 0;
    int lives = 0;
};

// What a computer rider may see when it decides: the arena's points, both
// riders, the tick of the round. `points` is the game's grid, [x][y] of 61 x
// 61, 0 free, 1 or 2 visited by that player; the field is x and y 11..49.
struct BotSight {
    const std::uint8_t* points = nullptr;
    BotRiderSight me;
    BotRiderSight other;
    int tick = 0;
};
