// The computer riders as the game sees them: the host's choice and their keys.
#include "platform/computer_riders.h"

#include "platform/machine.h"
#include "platform/machine_state.h"

int computerLevel(int player) { return platform::computerRider(player).level; }

std::uint32_t computerSeed(int player) {
    std::uint32_t& matches = platform::machine().computerMatches[player];
    return platform::computerRider(player).seed + 0x9E3779B9u * matches++;
}

bool pushComputerKey(std::uint8_t code) { return platform::pushComputerKeystroke(platform::Keystroke{code, 0}); }

bool lastCodeByComputer() { return platform::machine().lastCodeByComputer; }
