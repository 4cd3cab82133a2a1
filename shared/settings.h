// The one program-wide record of settings and games-won counters. It lives
// as long as the program; nothing is read from or written to outside.
#pragma once

#include <cstdint>

struct GameSettingsRecord {
    bool quitRequested;
    std::uint16_t gamesWon[3];  // by player number: [1] and [2]; [0] unused
    std::int16_t speedStep;     // 0..9, 20 ms of pause per tick each
    bool flickerControl;
    bool radarMap;
    bool solidWalls;
};

extern GameSettingsRecord GameSettings;

// Every field to its start-up default.
void SetDefaultSettings();
