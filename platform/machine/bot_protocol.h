// The text a bot program reads and writes (docs/bot-protocol.md): the
// lines the game sends and the one answer it reads each tick. A bot's output
// comes from outside, so the answer's parser trusts none of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/machine/bot_sight.h"

namespace platform {

constexpr int botProtocolVersion = 1;
// An answer line longer than this (newline not counted) is garbage.
constexpr std::size_t longestBotAnswer = 64;

// The first line: "zoltbikes-bot 1 player P".
std::string botHelloLine(int player);
// One tick: "tick T lives L O me X Y H other X Y H field ROWS", ROWS 39 rows
// of 39 characters, north row first, '.' free, '1' or '2' a trail.
std::string botSightLine(const BotSight& sight);

enum class BotAnswer { straight, left, right, garbage };
// "straight", "left" or "right", in any case, blanks around allowed;
// anything else is garbage.
BotAnswer parseBotAnswer(std::string_view line);

// Text from a bot (or its command), as a terminal line may show it: the
// first 40 bytes, printable ASCII, the rest as '?', "..." when cut.
std::string botTextShown(std::string_view text);

// A bot's steering as the machine asks it each tick (a program: BotRider).
class BotSteering {
public:
    virtual ~BotSteering() = default;
    virtual BotAnswer decide(const BotSight& sight) = 0;
};

}  // namespace platform
