// Checking the words that ask for bot programs.
#include "platform/scripts/bot_option.h"

#include "platform/files/refusal.h"

namespace platform {

// Splits a bot request into its player and command, and refuses a set of riders that would give
// one player two.
std::optional<BotRequest> parseBotOption(std::string_view text, std::string& whyNot) {
    // Only the first colon separates, so "2:run a:b" gives player 2 the command "run a:b". Without
    // a colon, player is the whole text and the npos test refuses it.
    const std::size_t colon = text.find(':');
    const std::string_view player = text.substr(0, colon);
    if (colon == std::string_view::npos || colon + 1 == text.size() || (player != "1" && player != "2")) {
        whyNot = "--bot takes PLAYER:COMMAND, the player 1 or 2, not " + quotedWord(text);
        return std::nullopt;
    }
    return BotRequest{player[0] - '0', std::string(text.substr(colon + 1))};
}

bool checkRiders(const std::vector<ComputerRequest>& computers, const std::vector<BotRequest>& bots,
                 std::string& whyNot) {
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // Looking only at earlier bots compares each pair once and never a bot with itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (bots[j].player == bots[i].player) {
                whyNot = "--bot: player " + std::to_string(bots[i].player) + " chosen twice";
                return false;
            }
        }
        for (const ComputerRequest& computer : computers) {
            if (computer.player == bots[i].player) {
                whyNot = "player " + std::to_string(computer.player) + " cannot have a bot and a computer rider";
                return false;
            }
        }
    }
    return true;
}

}  // namespace platform
