// The codes a keystroke gives readKeyCode: the character codes of the keys
// that have names, and the second codes, after a 0, of the keys without a
// character. The game tests them and both hosts map their keys onto them;
// the steering table says which of them turn which rider.
#pragma once

#include <cstdint>

constexpr std::uint8_t backspaceKey = 8;
constexpr std::uint8_t tabKey = 9;
constexpr std::uint8_t enterKey = 13;
constexpr std::uint8_t escapeKey = 27;
constexpr std::uint8_t spaceKey = 32;

namespace platform::scan {

constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;

}  // namespace platform::scan

// Which codes steer which player, and which way. The game reads a code at a
// time, so a two-code key steers by its second code: player 2's "K" and "M"
// are the cursor keys' (Shift+K steers too, "k" does not), and F7 and F10
// give player 1's "A" and "D".
struct SteeringKey {
    std::uint8_t player;  // 1 or 2
    bool left;            // else a right turn
    std::uint8_t codes[2];  // every code that steers so; the first is a whole keystroke alone
    std::uint8_t usualCode, usualScanCode;  // the player's usual key, which a pad or a mapped key types
};

constexpr SteeringKey steeringKeys[] = {
    {1, true, {'a', 'A'}, 'a', 0},
    {1, false, {'d', 'D'}, 'd', 0},
    {2, true, {'4', platform::scan::left}, 0, platform::scan::left},
    {2, false, {'6', platform::scan::right}, 0, platform::scan::right},
};

// The row `code` steers by, or nullptr for a code that steers nobody.
constexpr const SteeringKey* steeringKeyOfCode(std::uint8_t code) {
    for (const SteeringKey& key : steeringKeys) {
        if (key.codes[0] == code || key.codes[1] == code) return &key;
    }
    return nullptr;
}

// The row for a player's turn to one side.
constexpr const SteeringKey& steeringKeyFor(int player, bool left) {
    for (const SteeringKey& key : steeringKeys) {
        if (key.player == player && key.left == left) return key;
    }
    return steeringKeys[0];
}
