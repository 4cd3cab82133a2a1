// Checking the words that ask for computer riders.
#include "platform/scripts/computer_option.h"

#include <charconv>
#include <cstdint>
#include <random>

#include "platform/files/refusal.h"
#include "platform/machine/computer_riders.h"

namespace platform {

namespace {

// Turns the words of a computer rider request into checked numbers, and keeps a list with at most
// one request per player. parseComputerOption only cuts the text at its colons;
// makeComputerRequest judges the words, so requests already split into words meet the same rules.
// Seeds left out are filled in by giveFreshSeeds, which has to run before chooseComputerRiders to
// have an effect on the riders.
std::optional<std::uint64_t> wholeNumber(std::string_view word, std::uint64_t most) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" yields 12 with end short
    // of the word's end and is refused. A minus sign or a number too big for 64 bits is an error.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size() || value > most) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ComputerRequest> makeComputerRequest(std::string_view player, std::string_view level,
                                                   std::string_view seed, std::string& whyNot) {
    ComputerRequest request;
    const auto playerNumber = wholeNumber(player, 2);
    if (!playerNumber || *playerNumber == 0) {
        whyNot = "the player is 1 or 2, not " + quotedWord(player);
        return std::nullopt;
    }
    request.player = static_cast<int>(*playerNumber);
    request.choice.level = defaultComputerLevel;
    if (!level.empty()) {
        const auto levelNumber = wholeNumber(level, computerLevels);
        if (!levelNumber || *levelNumber == 0) {
            whyNot = "the level is 1 to " + std::to_string(computerLevels) + ", not " + quotedWord(level);
            return std::nullopt;
        }
        request.choice.level = static_cast<int>(*levelNumber);
    }
    if (!seed.empty()) {
        // The limit makes the narrowing to 32 bits below lossless.
        const auto seedNumber = wholeNumber(seed, UINT32_MAX);
        if (!seedNumber) {
            whyNot = "the seed is a whole number from 0 to 4294967295, not " + quotedWord(seed);
            return std::nullopt;
        }
        request.choice.seed = static_cast<std::uint32_t>(*seedNumber);
        request.seedGiven = true;
    }
    return request;
}

std::optional<ComputerRequest> parseComputerOption(std::string_view text, std::string& whyNot) {
    std::string_view words[3];
    int count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t colon = text.find(':', start);
        // Tested before the store, as words has three places: "1:2:3:4" gets here with count 3 and
        // is refused.
        if (count == 3) {
            whyNot = "--computer takes PLAYER[:LEVEL[:SEED]], not " + quotedWord(text);
            return std::nullopt;
        }
        words[count] = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // Words not reached stay empty and mean the default: "2::7" is player 2, the default level and
    // seed 7. An empty player word is refused.
    return makeComputerRequest(words[0], words[1], words[2], whyNot);
}

bool addComputerRequest(std::vector<ComputerRequest>& requests, const ComputerRequest& request, std::string& whyNot) {
    for (const ComputerRequest& earlier : requests) {
        if (earlier.player == request.player) {
            whyNot = "--computer: player " + std::to_string(request.player) + " chosen twice";
            return false;
        }
    }
    requests.push_back(request);
    return true;
}

void giveFreshSeeds(std::vector<ComputerRequest>& requests) {
    std::random_device fresh;
    for (ComputerRequest& request : requests) {
        if (!request.seedGiven) request.choice.seed = fresh();
        // Marks the seed as settled, so another call keeps it.
        request.seedGiven = true;
    }
}

void chooseComputerRiders(const std::vector<ComputerRequest>& requests) {
    for (const ComputerRequest& request : requests) chooseComputerRider(request.player, request.choice);
}

}  // namespace platform
