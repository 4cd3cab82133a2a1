// The program-wide settings record and its start-up defaults.
#include "shared/settings.h"

GameSettingsRecord GameSettings;

void SetDefaultSettings() {
    GameSettings = GameSettingsRecord{
        .quitRequested = false,
        .gamesWon = {0, 0, 0},
        .speedStep = 3,
        .flickerControl = true,
        .radarMap = false,
        .solidWalls = true,
    };
}
