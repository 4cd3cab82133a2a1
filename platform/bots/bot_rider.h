// A bot program that steers one player: started with /bin/sh -c COMMAND,
// fed the protocol's lines on its standard input, its answers read from its
// standard output with a time limit. A bot that ends, writes garbage or stops
// answering rides straight from then on, and standard error gets one line
// saying why.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

#include <utility>
#include <vector>

#include "platform/machine/bot_protocol.h"
#include "platform/scripts/bot_option.h"

namespace platform {

// How long the game waits for each answer, in real time; a late answer
// counts as straight, and is skipped when it comes.
constexpr int botAnswerLimitMs = 20;
// Missing answers in a row after which the bot counts as hung.
constexpr int botMissesAllowed = 50;

class BotRider : public BotSteering {
public:
    // Starts COMMAND and sends it the first line; null with why not.
    static std::unique_ptr<BotRider> start(int player, const std::string& command, std::string& whyNot);
    ~BotRider() override;
    BotRider(const BotRider&) = delete;
    BotRider& operator=(const BotRider&) = delete;

    // Sends the tick and waits for the answer; straight when there is none.
    BotAnswer decide(const BotSight& sight) override;
    // It rides straight for good (ended, garbage, hung).
    bool gaveUp() const { return given; }

private:
    BotRider(int itsPlayer, std::string itsCommand, pid_t process, int input, int output);
    bool send(const std::string& line);
    // The next whole line within `limitMs` (0: only what is there now).
    enum class Read { line, none, ended, tooLong };
    Read readLine(int limitMs, std::string& line);
    void giveUp(const std::string& why);
    void passOnErrors();

    int player;
    std::string command;
    pid_t pid;
    int toBot;
    int fromBot;
    std::string received;  // read, not yet a whole line
    int owed = 0;          // late answers still to skip
    int missesInARow = 0;
    bool given = false;
    int errorsFromBot = -1;
    std::size_t errorBytesShown = 0;
    bool errorLineStarted = false;
};

}  // namespace platform

namespace platform {

// The bots of one run, started together and stopped when this goes.
class BotRiders {
public:
    // False with why not when one cannot start (those started are stopped).
    bool start(const std::vector<BotRequest>& requests, std::string& whyNot);
    // Puts them on their players: after startMachine.
    void choose() const;

private:
    std::vector<std::pair<int, std::unique_ptr<BotRider>>> bots;
};

}  // namespace platform
