// The levels' ways of choosing: a short look along the way ahead for the
// beginners, the room left for the middle, and for the strongest the race
// for the territory each rider reaches first, a head-on crash weighed as
// nearly a loss. Chance picks among ways of nearly equal worth.
#include "match/computer_tactics.h"

#include "match/computer_search.h"

namespace {

constexpr int lostScore = -1000000;  // that way it crashes
// The other rider may take the same point in this step: both would crash.
constexpr int riskScore = -2000;
// The same for a level that weighs it as a person does: a draw is no win,
// so it rides into the other rider's way only when every other way crashes.
constexpr int headOnScore = lostScore / 2;

int Ahead(int point, Direction heading) { return point + stepOf[heading]; }

bool OtherMayStepOnto(const ArenaPicture& picture, int point) {
    Choice theirs[3];
    ListChoices(picture.other, picture.otherHeading, theirs);
    for (const Choice& choice : theirs) {
        if (choice.point == point) {
            return true;
        }
    }
    return false;
}

// Steps it can still ride from `point`, up to `steps`.
int PathLength(OpenPoints& open, int point, Direction heading, int steps) {
    if (!open[point]) {
        return 0;
    }
    if (steps == 1) {
        return 1;
    }
    open[point] = 0;
    int longest = 0;
    Choice next[3];
    ListChoices(point, heading, next);
    for (int i = 0; i < 3 && longest < steps - 1; ++i) {
        const int length = PathLength(open, next[i].point, next[i].heading, steps - 1);
        longest = length > longest ? length : longest;
    }
    open[point] = 1;
    return 1 + longest;
}

// Goes straight on while the way ahead is long enough, and now and then
// misses the moment to turn.
Direction FollowPath(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    OpenPoints& open = picture.open;
    // It sees the other bike coming and expects it to keep on as far as it
    // could have ridden since it was seen.
    for (int step = 0, point = Ahead(picture.other, picture.otherHeading); step <= level.reactionTicks && open[point];
         ++step, point = Ahead(point, picture.otherHeading)) {
        open[point] = 0;
    }
    Choice choices[3];
    ListChoices(picture.me, picture.myHeading, choices);
    for (Choice& choice : choices) {
        choice.score = PathLength(open, choice.point, choice.heading, level.lookAhead);
    }
    const bool clearAhead = choices[0].score == level.lookAhead;
    const bool wanders = clearAhead && picture.tick < level.openingTicks && level.wanderOneIn != 0 &&
                         ComputerRandomBelow(randomState, level.wanderOneIn) == 0;
    if (wanders && (choices[1].score == level.lookAhead || choices[2].score == level.lookAhead)) {
        choices[0].score = -1;
        return Best(choices, 0, randomState);
    }
    const bool missed = level.missOneIn != 0 && ComputerRandomBelow(randomState, level.missOneIn) == 0;
    if (clearAhead || missed) {
        return picture.myHeading;
    }
    return Best(choices, 0, randomState);
}

int NearlyEqual(const ArenaPicture& picture, const ComputerLevel& level) {
    return picture.tick < level.openingTicks ? level.openingNearlyEqual : level.nearlyEqual;
}

// Scores each open choice; a closed one keeps lostScore.
template <typename Score>
Direction Weigh(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState, const Score& score) {
    Choice choices[3];
    ListChoices(picture.me, picture.myHeading, choices);
    for (Choice& choice : choices) {
        if (picture.open[choice.point]) {
            choice.score = score(choice);
        }
    }
    return Best(choices, NearlyEqual(picture, level), randomState);
}

int RiskOf(const ArenaPicture& picture, int point) { return OtherMayStepOnto(picture, point) ? riskScore : 0; }
int HeadOnRiskOf(const ArenaPicture& picture, int point) {
    return OtherMayStepOnto(picture, point) ? headOnScore : 0;
}

// Once the riders are walled apart, territory is just room: the way that
// keeps the most room after one more step, then the one closest along the
// walls, then a turn, so that it fills its room row by row without gaps.
int RoomScore(OpenPoints& open, const Choice& choice, Direction heading) {
    open[choice.point] = 0;
    int room = -1;
    Choice next[3];
    ListChoices(choice.point, choice.heading, next);
    for (const Choice& after : next) {
        if (open[after.point]) {
            open[after.point] = 0;
            const int left = RoomFrom(open, after.point);
            open[after.point] = 1;
            room = left > room ? left : room;
        }
    }
    const int hug = ClosedNeighbours(open, choice.point);
    open[choice.point] = 1;
    return 16 * room + 2 * hug + (choice.heading != heading ? 1 : 0);
}

// Prefers the way with the most arena left to ride, keeping close to walls.
Direction WeighRoom(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    return Weigh(picture, level, randomState, [&](const Choice& choice) {
        return RoomScore(picture.open, choice, picture.myHeading) + RiskOf(picture, choice.point);
    });
}

// Territory counts four times a wall beside the point: among equal shares,
// riding close along walls wastes the least room.
int Share(const OpenPoints& open, const Territory& territory, int point) {
    return 4 * (territory.mine - territory.theirs) + ClosedNeighbours(open, point);
}

// The points this way reaches before the other rider can, the other moving
// at the same time; `touching` becomes true when the two can still meet.
int TerritoryScore(ArenaPicture& picture, const Choice& choice, bool& touching) {
    OpenPoints& open = picture.open;
    open[choice.point] = 0;
    const Territory territory = TerritoryBetween(open, choice.point, picture.other, true);
    const int score = Share(open, territory, choice.point) + HeadOnRiskOf(picture, choice.point);
    open[choice.point] = 1;
    touching = touching || territory.touching;
    return score;
}

Direction WeighTerritory(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    bool touching = false;
    return Weigh(picture, level, randomState,
                 [&](const Choice& choice) { return TerritoryScore(picture, choice, touching); });
}

// Once no way leads where the other rider can come, the other rider no
// longer matters: only the room does, and riding it out without gaps.
Direction WeighTerritoryThenRoom(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    Choice choices[3];
    ListChoices(picture.me, picture.myHeading, choices);
    bool touching = false;
    for (Choice& choice : choices) {
        if (picture.open[choice.point]) {
            choice.score = TerritoryScore(picture, choice, touching);
        }
    }
    for (Choice& choice : choices) {
        if (!touching && picture.open[choice.point]) {
            choice.score = RoomScore(picture.open, choice, picture.myHeading);
        }
    }
    return Best(choices, NearlyEqual(picture, level), randomState);
}

}  // namespace

Direction ChooseHeading(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    switch (level.planning) {
    case weighRoom:
        return WeighRoom(picture, level, randomState);
    case weighTerritory:
        return WeighTerritory(picture, level, randomState);
    case weighTerritoryThenRoom:
        return WeighTerritoryThenRoom(picture, level, randomState);
    case searchBothRiders:
        return SearchBothRiders(picture, level, randomState);
    default:
        return FollowPath(picture, level, randomState);
    }
}
