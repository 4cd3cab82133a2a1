// The program shell: the menu loop and the menu keys.
#include "app/menu.h"

#include "match/round_loop.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/key_codes.h"
#include "platform/machine/services.h"
#include "screens/instructions_screen.h"
#include "screens/options_screen.h"
#include "screens/title_screen.h"
#include "shared/graphics_modes.h"
#include "shared/settings.h"

void HandleMenuKey(bool& quitRequested, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2) {
    // Keys typed while the title was drawn, and the scan code left by an
    // extended menu key, go here.
    flushKeys();
    switch (readKeyCode()) {
    case enterKey:
    case spaceKey:
        PlayMatch(gamesWon1, gamesWon2);
        break;
    case 'O':
    case 'o':
        RunOptionsScreen(gamesWon1, gamesWon2);
        break;
    case 'I':
    case 'i':
        ShowInstructions();
        break;
    case 'Q':
    case 'q':
    case escapeKey:
        quitRequested = true;
        break;
    default:
        break;
    }
}

void ZoltBikesProgram() {
    SetDefaultSettings();
    do {
        // Every pass starts the graphics afresh, whatever the last action left.
        EnterMenuGraphics();
        DrawTitleScreen(GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
        HandleMenuKey(GameSettings.quitRequested, GameSettings.gamesWon[1], GameSettings.gamesWon[2]);
        closegraph();
    } while (!GameSettings.quitRequested);
    exitProgram(0);
}
