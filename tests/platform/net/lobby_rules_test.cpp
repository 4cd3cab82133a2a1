// The lobby's rules are written once, in C++; the lobby's and the page's JavaScript hold what these tables make
// between their BEGIN and END lines, so that a reason moved, a letter of
// the code's alphabet changed or a limit raised on one side alone fails
// here. ZOLT_UPDATE_GOLDENS=1 writes the JavaScript anew after a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/lobby_rules.h"
#include "tests/support/written_block.h"

namespace {

using namespace platform::net;

std::string Quoted(std::string_view text) { return std::string("'").append(text) + "'"; }

template <typename Words>
std::string ListOf(const Words& words) {
    std::string text;
    for (std::string_view word : words) text += (text.empty() ? "" : ", ") + Quoted(word);
    return "[" + text + "]";
}

std::string LimitsObject() {
    std::string text;
    for (const LobbyLimit& limit : lobbyLimits) {
        text += (text.empty() ? "" : ", ") + std::string(limit.name) + ": " + std::to_string(limit.most);
    }
    return "{" + text + "}";
}

// The rules by their names in the JavaScript.
std::string RuleValue(std::string_view name) {
    if (name == "protocolVersion") return std::to_string(lobbyProtocolVersion);
    if (name == "kinds") return ListOf(lobbyClientKinds);
    if (name == "codeAlphabet") return Quoted(roomCodeAlphabet);
    if (name == "codeLength") return std::to_string(roomCodeLength);
    if (name == "refusalReasons") return ListOf(lobbyRefusalWords);
    if (name == "limits") return LimitsObject();
    if (name == "messageTypes") {
        return "{fromClients: " + ListOf(lobbyClientTypes) + ", fromLobby: " + ListOf(lobbyOwnTypes) +
               ", passedOn: " + ListOf(lobbyPassedTypes) + "}";
    }
    ADD_FAILURE() << "no rule named " << name;
    return {};
}

std::string Declarations(std::string_view prefix, std::initializer_list<std::string_view> names) {
    std::string text;
    for (std::string_view name : names) text += std::string(prefix) + std::string(name) + " = " + RuleValue(name) + ";\n";
    return text;
}

TEST(LobbyRules, TheLobbysAndThePagesJavaScriptHoldTheTables) {
    testing_support::ExpectWrittenBlock(
        "servers/lobby/messages.mjs", "lobby rules",
        Declarations("export const ", {"protocolVersion", "kinds", "codeAlphabet", "codeLength", "refusalReasons", "limits",
                                       "messageTypes"}));
    testing_support::ExpectWrittenBlock(
        "page/friend.js", "lobby rules",
        Declarations("  const ", {"protocolVersion", "codeAlphabet", "codeLength", "refusalReasons", "limits"}));
}

using Types = std::span<const std::string_view>;

std::string SourceText(const std::string& path) {
    std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page has words of its own for every reason the lobby may give, and the
// protocol's description lists them in the lobby's order; the page takes
// every message the lobby may send it, and the description names every type.
TEST(LobbyRules, ThePageAndTheProtocolNameEveryRefusalAndMessage) {
    const std::string page = SourceText("page/friend.js");
    const std::string protocol = SourceText("docs/lobby.md");
    for (const auto types : {Types(lobbyClientTypes), Types(lobbyOwnTypes), Types(lobbyPassedTypes)}) {
        for (std::string_view type : types) {
            EXPECT_NE(protocol.find("`" + std::string(type) + "`"), std::string::npos) << type << " in docs/lobby.md";
            const bool heardByPages = types.data() != lobbyClientTypes;
            if (heardByPages) {
                EXPECT_NE(page.find("case " + Quoted(type) + ":"), std::string::npos) << type << " in page/friend.js";
            }
        }
    }
    std::size_t last = 0;
    for (std::string_view word : lobbyRefusalWords) {
        EXPECT_NE(page.find(Quoted(word) + ": '"), std::string::npos) << "no words for " << word;
        const std::size_t row = protocol.find("| `" + std::string(word) + "` |");
        EXPECT_TRUE(row != std::string::npos && row > last) << word << " is not next in docs/lobby.md";
        last = row;
    }
}

// The words a regular expression's first group finds in `text`, in order.
std::vector<std::string> Found(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) found.push_back((*at)[1]);
    return found;
}

// Every type the lobby writes into a message of its own is in the table
// (what it passes on is the players' and checked on the way in).
TEST(LobbyRules, TheLobbySendsOnlyTheTablesTypes) {
    const std::vector<std::string> sent = Found(SourceText("servers/lobby/service.mjs"), std::regex(R"(\{type: '([^']*)')"));
    EXPECT_FALSE(sent.empty()) << "servers/lobby/service.mjs sends no message this test can read";
    for (const std::string& type : sent) {
        EXPECT_NE(std::ranges::find(lobbyOwnTypes, type), std::end(lobbyOwnTypes)) << "the lobby sends '" << type << "'";
    }
}

}  // namespace
