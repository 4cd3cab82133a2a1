// Starting a bot, and one question and answer a tick over two pipes.
#include "platform/bots/bot_rider.h"

#include "platform/machine/machine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Room for more tick lines than the misses allowed, so that a slow bot is
// given up by the miss rule, not by a full pipe (a line is 1.6 kB).
constexpr int toBotPipeBytes = 256 * 1024;
// What a bot may write to standard error in a run; the rest is dropped.
constexpr std::size_t errorBytesPassedOn = 16 * 1024;

void ClosePipes(int (&pipes)[3][2], int count) {
    for (int i = 0; i < count; ++i) {
        close(pipes[i][0]);
        close(pipes[i][1]);
    }
}

}  // namespace

std::unique_ptr<BotRider> BotRider::start(int player, const std::string& command, std::string& whyNot) {
    int pipes[3][2];  // to the bot, from it, its standard error
    for (int i = 0; i < 3; ++i) {
        if (pipe2(pipes[i], O_CLOEXEC) != 0) {
            ClosePipes(pipes, i);
            whyNot = "cannot make a pipe for the bot";
            return nullptr;
        }
    }
    const pid_t game = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its own process group, so that stopping it stops what it started;
        // it dies with the game however the game ends; a broken pipe ends it
        // as it would any program.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != game) _exit(127);
        std::signal(SIGPIPE, SIG_DFL);
        dup2(pipes[0][0], STDIN_FILENO);
        dup2(pipes[1][1], STDOUT_FILENO);
        dup2(pipes[2][1], STDERR_FILENO);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipes[0][0]);
    close(pipes[1][1]);
    close(pipes[2][1]);
    if (pid < 0) {
        close(pipes[0][1]);
        close(pipes[1][0]);
        close(pipes[2][0]);
        whyNot = "cannot start the bot";
        return nullptr;
    }
    // A bot that has ended must not end the game with it, nor one that
    // stops reading stall it.
    std::signal(SIGPIPE, SIG_IGN);
    fcntl(pipes[0][1], F_SETFL, O_NONBLOCK);
    fcntl(pipes[0][1], F_SETPIPE_SZ, toBotPipeBytes);
    fcntl(pipes[2][0], F_SETFL, O_NONBLOCK);
    std::unique_ptr<BotRider> bot(new BotRider(player, command, pid, pipes[0][1], pipes[1][0]));
    bot->errorsFromBot = pipes[2][0];
    bot->send(botHelloLine(player));
    return bot;
}

BotRider::BotRider(int itsPlayer, std::string itsCommand, pid_t process, int input, int output)
    : player(itsPlayer), command(std::move(itsCommand)), pid(process), toBot(input), fromBot(output) {}

BotRider::~BotRider() {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    passOnErrors();
    close(toBot);
    close(fromBot);
    close(errorsFromBot);
}

// What the bot wrote to standard error, line by line with its player's
// name before each, up to errorBytesPassedOn in all.
void BotRider::passOnErrors() {
    char bytes[4096];
    for (int reads = 0; reads < 16; ++reads) {
        const ssize_t got = read(errorsFromBot, bytes, sizeof bytes);
        if (got <= 0) return;
        for (ssize_t i = 0; i < got && errorBytesShown < errorBytesPassedOn; ++i) {
            if (!errorLineStarted) {
                errorBytesShown += static_cast<std::size_t>(std::fprintf(stderr, "bot %d: ", player));
                errorLineStarted = true;
            }
            std::fputc(bytes[i], stderr);
            errorLineStarted = bytes[i] != '\n';
            if (++errorBytesShown >= errorBytesPassedOn) {
                std::fprintf(stderr, "%sbot %d: (standard error cut after %zu bytes)\n", errorLineStarted ? "\n" : "",
                             player, errorBytesPassedOn);
            }
        }
    }
}

BotAnswer BotRider::decide(const BotSight& sight) {
    passOnErrors();
    if (given) return BotAnswer::straight;
    std::string line;
    // Late answers to earlier ticks are skipped.
    while (owed > 0) {
        const Read read = readLine(0, line);
        if (read != Read::line) break;
        --owed;
    }
    if (!send(botSightLine(sight))) return BotAnswer::straight;
    Read read = Read::none;
    while (owed >= 0) {
        read = readLine(botAnswerLimitMs, line);
        if (read != Read::line || owed == 0) break;
        --owed;
    }
    switch (read) {
    case Read::ended:
        giveUp("ended");
        return BotAnswer::straight;
    case Read::tooLong:
        giveUp("wrote a line longer than " + std::to_string(longestBotAnswer) + " bytes");
        return BotAnswer::straight;
    case Read::none:
        ++owed;
        if (++missesInARow >= botMissesAllowed) {
            giveUp("did not answer within " + std::to_string(botAnswerLimitMs) + " ms " +
                   std::to_string(botMissesAllowed) + " ticks running");
        }
        return BotAnswer::straight;
    case Read::line: break;
    }
    missesInARow = 0;
    const BotAnswer answer = parseBotAnswer(line);
    if (answer == BotAnswer::garbage) {
        giveUp("wrote \"" + botTextShown(line) + "\", not straight, left or right");
        return BotAnswer::straight;
    }
    return answer;
}

bool BotRider::send(const std::string& line) {
    const std::string text = line + '\n';
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t wrote = write(toBot, text.data() + sent, text.size() - sent);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN) {
            // A line is never left half written: the bot would misread the rest.
            pollfd ready{toBot, POLLOUT, 0};
            if (poll(&ready, 1, botAnswerLimitMs) > 0) continue;
            giveUp("stopped reading what the game sends");
            return false;
        }
        if (wrote <= 0) {
            giveUp("ended");
            return false;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

BotRider::Read BotRider::readLine(int limitMs, std::string& line) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const std::size_t newline = received.find('\n');
        if (newline != std::string::npos) {
            line = received.substr(0, newline);
            received.erase(0, newline + 1);
            return Read::line;
        }
        if (received.size() > longestBotAnswer) return Read::tooLong;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{fromBot, POLLIN, 0};
        const int polled = poll(&ready, 1, left > 0 ? static_cast<int>(left) : 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return Read::none;
        char bytes[512];
        const ssize_t got = read(fromBot, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Read::ended;
        received.append(bytes, static_cast<std::size_t>(got));
    }
}

void BotRider::giveUp(const std::string& why) {
    if (given) return;
    given = true;
    std::fprintf(stderr, "%s: the bot on player %d (%s) %s: it rides straight from now on\n", programName(), player,
                 botTextShown(command).c_str(), why.c_str());
}

bool BotRiders::start(const std::vector<BotRequest>& requests, std::string& whyNot) {
    for (const BotRequest& request : requests) {
        std::unique_ptr<BotRider> bot = BotRider::start(request.player, request.command, whyNot);
        if (!bot) {
            bots.clear();
            return false;
        }
        bots.emplace_back(request.player, std::move(bot));
    }
    return true;
}

void BotRiders::choose() const {
    for (const auto& [player, bot] : bots) chooseBotRider(player, bot.get());
}

}  // namespace platform
