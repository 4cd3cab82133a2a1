// The bot protocol's lines.
#include "platform/machine/bot_protocol.h"

#include <cctype>

namespace platform {

namespace {

// Writes the lines a bot reads and reduces its reply to one of four answers. Each tick's sight
// becomes a single line of text, and the reply comes back through the parser, where every failure
// ends in the same garbage value. No state is kept between calls.
constexpr int gridSize = 61;
constexpr int firstField = 11;
constexpr int fieldSize = 39;

std::string riderWords(const BotRiderSight& rider) {
    // The mask keeps the index inside the four letters: heading 5 gives E, -1 gives W.
    return std::to_string(rider.x) + " " + std::to_string(rider.y) + " " + "NESW"[rider.heading & 3];
}

// Only `a` is folded, so `b` must already be lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string botHelloLine(int player) {
    return "zoltbikes-bot " + std::to_string(botProtocolVersion) + " player " + std::to_string(player);
}

std::string botSightLine(const BotSight& sight) {
    std::string line = "tick " + std::to_string(sight.tick) + " lives " + std::to_string(sight.me.lives) + " " +
                       std::to_string(sight.other.lives) + " me " + riderWords(sight.me) + " other " +
                       riderWords(sight.other) + " field ";
    line.reserve(line.size() + fieldSize * fieldSize);
    for (int y = firstField; y < firstField + fieldSize; ++y) {
        for (int x = firstField; x < firstField + fieldSize; ++x) {
            // The grid is stored column by column, so x is multiplied: the field's first point,
            // (11, 11), is at 11 * 61 + 11 = 682.
            const std::uint8_t point = sight.points[x * gridSize + y];
            line += point == 0 ? '.' : static_cast<char>('0' + (point & 3));
        }
    }
    return line;
}

std::string botTextShown(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) out += c >= ' ' && c <= '~' ? c : '?';
    return out + (text.size() > 40 ? "..." : "");
}

BotAnswer parseBotAnswer(std::string_view line) {
    // Measured before trimming, so blanks count: "left" with 61 blanks is 65 characters and
    // garbage.
    if (line.size() > longestBotAnswer) return BotAnswer::garbage;
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    if (equalsIgnoringCase(line, "straight")) return BotAnswer::straight;
    if (equalsIgnoringCase(line, "left")) return BotAnswer::left;
    if (equalsIgnoringCase(line, "right")) return BotAnswer::right;
    return BotAnswer::garbage;
}

}  // namespace platform
