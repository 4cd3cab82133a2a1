// The computer riders' place in the match: what they see, and the keys they
// put into the buffer.
#include "match/computer_rider.h"

#include "match/computer_tactics.h"
#include "match/steering_codes.h"
#include "platform/machine/computer_riders.h"
#include "platform/machine/key_codes.h"
#include "platform/machine/services.h"
#include "shared/arena_grid.h"

namespace {

// Long enough to see how a round ended before the next one begins.
constexpr std::uint16_t promptPauseMs = 1500;
constexpr std::uint8_t noCode = 0;

int PointOf(std::uint8_t x, std::uint8_t y) { return x * latticeSize + y; }

// Newest first; the oldest falls off.
void Remember(ComputerRider& computer, const Rider& other) {
    for (int i = sightingsKept - 1; i > 0; --i) {
        computer.seen[i] = computer.seen[i - 1];
    }
    computer.seen[0] = RiderSighting{other.x, other.y, other.heading};
    if (computer.sightings < sightingsKept) {
        ++computer.sightings;
    }
}

// The arena now, except that the other rider's latest steps are not seen yet
// by a level that reacts late.
void Perceive(const MatchState& match, int player, ArenaPicture& picture) {
    for (int x = 0; x < latticeSize; ++x) {
        for (int y = 0; y < latticeSize; ++y) {
            const bool inField =
                x >= firstFieldLine && x <= lastFieldLine && y >= firstFieldLine && y <= lastFieldLine;
            picture.open[PointOf(x, y)] = inField && match.points[x][y] == 0;
        }
    }
    const ComputerRider& computer = match.computers[player];
    const int reaction = computerLevelTable[computer.level].reactionTicks;
    const int late = reaction < computer.sightings ? reaction : computer.sightings - 1;
    for (int i = 0; i < late; ++i) {
        picture.open[PointOf(computer.seen[i].x, computer.seen[i].y)] = 1;
    }
    const RiderSighting& other = computer.seen[late];
    picture.other = PointOf(other.x, other.y);
    picture.otherHeading = other.heading;
    const Rider& rider = match.riders[player];
    picture.me = PointOf(rider.x, rider.y);
    picture.myHeading = rider.heading;
    picture.tick = computer.tick;
    picture.myLives = rider.lives;
    picture.otherLives = match.riders[3 - player].lives;
}

BotRiderSight SightOf(const Rider& rider) {
    return BotRiderSight{rider.x - firstFieldLine, rider.y - firstFieldLine, rider.heading, rider.lives};
}

// A bot sees what the top level sees: the arena as it is.
int AskBot(const MatchState& match, int player, int tick) {
    BotSight sight;
    sight.points = &match.points[0][0];
    sight.me = SightOf(match.riders[player]);
    sight.other = SightOf(match.riders[3 - player]);
    sight.tick = tick;
    return botTurn(player, sight);
}

void Drive(MatchState& match, int player) {
    ComputerRider& computer = match.computers[player];
    Remember(computer, match.riders[3 - player]);
    const int tick = computer.tick++;
    // One key on its way at a time: the next decision sees its effect.
    if (computer.keyWaiting) {
        return;
    }
    int turn = 0;
    if (computer.level == botLevel) {
        turn = AskBot(match, player, tick);
    } else {
        ArenaPicture picture;
        Perceive(match, player, picture);
        const Direction heading = ChooseHeading(picture, computerLevelTable[computer.level], computer.randomState);
        const Direction was = match.riders[player].heading;
        turn = heading == was ? 0 : heading == TurnLeft(was) ? -1 : 1;
    }
    if (turn != 0) {
        const std::uint8_t code = steeringKeyFor(player, turn < 0).codes[0];
        computer.keyWaiting = computer.level == botLevel ? pushBotKey(code) : pushComputerKey(code);
    }
}

}  // namespace

void StartComputerRiders(MatchState& match) {
    for (int player = 1; player <= 2; ++player) {
        ComputerRider& computer = match.computers[player];
        computer = ComputerRider{};
        computer.level = static_cast<std::uint8_t>(computerLevel(player));
        // Each rider its own sequence, even from one seed.
        computer.randomState = computerSeed(player) * 2654435761u + static_cast<std::uint32_t>(player);
    }
}

void ResetComputerSight(MatchState& match) {
    for (int player = 1; player <= 2; ++player) {
        match.computers[player].sightings = 0;
        match.computers[player].keyWaiting = false;
        match.computers[player].tick = 0;
    }
}

void DriveComputerRiders(MatchState& match) {
    for (int player = 1; player <= 2; ++player) {
        if (match.computers[player].level != 0) {
            Drive(match, player);
        }
    }
}

std::uint8_t FairSteeringCode(MatchState& match, std::uint8_t code) {
    const int player = PlayerSteeredBy(code);
    if (player == 0 || match.computers[player].level == 0) {
        return code;
    }
    if (lastCodeByComputer()) {
        match.computers[player].keyWaiting = false;
        return code;
    }
    return noCode;
}

void AnswerPromptForComputers(const MatchState& match) {
    if (match.computers[1].level == 0 || match.computers[2].level == 0) {
        return;
    }
    waitMilliseconds(promptPauseMs);
    pushComputerKey(spaceKey);
}
