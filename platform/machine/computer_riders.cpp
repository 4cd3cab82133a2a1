// The computer riders as the game sees them: the host's choice and their keys.
#include "platform/machine/computer_riders.h"

#include "platform/machine/bot_protocol.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"

// Answers the game's questions about its steered riders from the machine's state and forwards
// their keys; an attached bot hides the level chosen for that player.
int computerLevel(int player) {
    return platform::machine().bots[player] ? botLevel : platform::computerRider(player).level;
}

std::uint32_t computerSeed(int player) {
    std::uint32_t& matches = platform::machine().computerMatches[player];
    // The count rises after use: at 0 the chosen seed comes back unchanged, at 1 it has one step
    // added, wrapping at 32 bits.
    return platform::computerRider(player).seed + 0x9E3779B9u * matches++;
}

bool pushComputerKey(std::uint8_t code) { return platform::pushComputerKeystroke(platform::Keystroke{code, 0}); }

bool pushBotKey(std::uint8_t code) { return platform::pushBotKeystroke(platform::Keystroke{code, 0}); }

bool lastCodeByComputer() { return platform::machine().lastCodeByComputer; }

int botTurn(int player, const BotSight& sight) {
    platform::BotSteering* bot = platform::machine().bots[player];
    const platform::BotAnswer answer = bot ? bot->decide(sight) : platform::BotAnswer::straight;
    // Garbage falls through to 0, so an unreadable answer rides straight on.
    return answer == platform::BotAnswer::left ? -1 : answer == platform::BotAnswer::right ? 1 : 0;
}
