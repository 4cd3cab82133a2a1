// The player's own steering keys, from a small text file in the user's
// configuration folder. Each line "ACTION = KEY": ACTION is player1.left,
// player1.right, player2.left or player2.right, KEY a physical key by its
// SDL name ("Q", "Left Shift", "Keypad 4"), case ignored; blank lines and
// lines starting with # are skipped. A mapped key gives that player's
// steering keystroke and nothing else.
#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/host.h"

namespace platform {

struct KeyMap {
    struct Entry {
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        Keystroke stroke;
    };
    std::vector<Entry> entries;

    std::optional<Keystroke> find(SDL_Scancode key) const;
};

// Parses a whole file; false with "line N: ..." in `why` at the first bad line.
bool parseKeyMap(std::string_view text, KeyMap& map, std::string& why);

// $XDG_CONFIG_HOME/zoltbikes/keys.conf, or ~/.config/zoltbikes/keys.conf.
std::string keyMapPath();

// The map in `path`: empty when there is no file; empty, with one line on
// standard error naming the file and the line, when it is bad.
KeyMap loadKeyMap(const std::string& path);

}  // namespace platform
