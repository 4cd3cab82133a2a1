// Fuzzes the reading of a bot's output: any bytes, cut into lines, read as
// answers that are one of the four kinds, garbage past the longest answer,
// and shown to a person only as printable text.
#include <algorithm>
#include <string>

#include "platform/machine/bot_protocol.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        const platform::BotAnswer answer = platform::parseBotAnswer(line);
        fuzz::Require(answer == platform::BotAnswer::straight || answer == platform::BotAnswer::left ||
                          answer == platform::BotAnswer::right || answer == platform::BotAnswer::garbage,
                      "an answer is one of four");
        if (line.size() > platform::longestBotAnswer) {
            fuzz::Require(answer == platform::BotAnswer::garbage, "a line too long is garbage");
        }
        const std::string shown = platform::botTextShown(line);
        fuzz::Require(shown.size() <= 43, "a shown text is short");
        fuzz::Require(std::all_of(shown.begin(), shown.end(), [](char c) { return c >= ' ' && c < 127; }),
                      "a shown text prints no control or foreign bytes");
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
    return 0;
}
