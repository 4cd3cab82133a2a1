// The computer riders as the game sees them: the host's choice and their keys.
#include "platform/machine/computer_riders.h"

#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"

int computerLevel(int player) { return platform::computerRider(player).level; }

std::uint32_t computerSeed(int player) { return platform::computerRider(player).seed; }

bool pushComputerKey(std::uint8_t code) { return platform::pushComputerKeystroke(platform::Keystroke{code, 0}); }

bool lastCodeByComputer() { return platform::machine().lastCodeByComputer; }
