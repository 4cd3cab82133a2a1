// The computer riders a host's command line or key script asks for:
// a player, a level and a seed, checked word by word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/computer_riders.h"
#include "platform/machine/machine.h"

namespace platform {

struct ComputerRequest {
    int player = 0;
    ComputerChoice choice;
    bool seedGiven = false;  // else choice.seed is 1 until giveFreshSeeds
};

// PLAYER (1 or 2), LEVEL (1 to computerLevels, empty for the default) and
// SEED (0 to 4294967295, empty for the default). nullopt with the reason in
// `whyNot` when a word is wrong.
std::optional<ComputerRequest> makeComputerRequest(std::string_view player, std::string_view level,
                                                   std::string_view seed, std::string& whyNot);
// The command-line form: PLAYER[:LEVEL[:SEED]].
std::optional<ComputerRequest> parseComputerOption(std::string_view text, std::string& whyNot);

// Adds `request` to `requests`; false with the reason in `whyNot` when its
// player has a computer rider already.
bool addComputerRequest(std::vector<ComputerRequest>& requests, const ComputerRequest& request, std::string& whyNot);

// A live host's riders without a seed of their own get a fresh one, so that
// no two sessions play alike; the recording's computer lines name it. The
// runner keeps 1, as its scripts must mean the same every time.
void giveFreshSeeds(std::vector<ComputerRequest>& requests);

// Applies the requests in order, after startMachine.
void chooseComputerRiders(const std::vector<ComputerRequest>& requests);

}  // namespace platform
