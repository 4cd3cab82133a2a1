// The bot programs a host's command line or key script asks for: a player
// and the command that starts the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripts/computer_option.h"

namespace platform {

struct BotRequest {
    int player = 0;
    std::string command;  // run by /bin/sh -c
};

// PLAYER:COMMAND, COMMAND not empty. nullopt with the reason in `whyNot`.
std::optional<BotRequest> parseBotOption(std::string_view text, std::string& whyNot);

// False with the reason when a player would have two riders: a bot and a
// computer rider, or two bots.
bool checkRiders(const std::vector<ComputerRequest>& computers, const std::vector<BotRequest>& bots,
                 std::string& whyNot);

}  // namespace platform
