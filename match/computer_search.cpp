// Alpha-beta over simultaneous steps: the deciding rider's step first, the
// other's reply knowing it (the worst case), then both move at once. A
// position is scored by the territory each reaches first or, once the two
// are walled apart, by the room each can still fill. Walled apart from the
// start, it searches its own ways alone.
#include "match/computer_search.h"

#include "match/arena_search.h"

namespace {

constexpr int beyondEveryScore = 2 * wonScore;
constexpr int deepest = 40;  // steps, where nothing stops it sooner

struct Search {
    OpenPoints& open;
    int mine;  // bikes left
    int theirs;
    int examined;  // points the scoring of positions has met
    int budget;
    bool spent;
};

int Magnitude(int value) { return value < 0 ? -value : value; }

// Grows with `difference` towards `scale`, half way at `slack`.
int Soft(int difference, int scale, int slack) {
    return static_cast<int>(static_cast<long long>(scale) * difference / (Magnitude(difference) + slack));
}

int Score(Search& s, int me, int other) {
    if (s.examined >= s.budget) {
        s.spent = true;
        return 0;
    }
    const Territory territory = TerritoryBetween(s.open, me, other, false);
    s.examined += territory.mine + territory.theirs + 2;
    if (territory.touching) {
        return Soft(territory.mine - territory.theirs, wonScore * 9 / 10, 40);
    }
    const ChamberFill mine = FillEstimate(s.open, me);
    const ChamberFill theirs = FillEstimate(s.open, other);
    s.examined += mine.examined + theirs.examined;
    const int longer = mine.points - theirs.points;
    return longer == 0 ? BothCrashedScore(s.mine, s.theirs) * 9 / 10 : Soft(longer, wonScore * 19 / 20, 2);
}

int MyBest(Search& s, const Choice& me, const Choice& other, int depth, int alpha, int beta, int ply);

// The other's reply to `mine`: the one worst for the deciding rider, except
// that a crash of both is bad for the other too: it surely rides into the
// deciding rider only when every other reply is worse for itself, and
// otherwise as likely as any other reply. Assumed to know where the
// deciding rider steps, it would else seek the crash whenever the search's
// worst cases look worse than a draw.
int TheirWorst(Search& s, const Choice& mine, const Choice& other, int depth, int alpha, int beta, int ply) {
    Choice replies[3];
    ListChoices(other.point, other.heading, replies);
    const bool iCrash = !s.open[mine.point];
    bool meeting = false;
    for (const Choice& reply : replies) {
        meeting = meeting || (!iCrash && reply.point == mine.point);
    }
    // Whether it would meet depends on the exact worth of the other replies.
    if (meeting) {
        beta = beyondEveryScore;
    }
    int worst = beyondEveryScore;
    for (const Choice& reply : replies) {
        const bool theyCrash = !s.open[reply.point];
        int score = 0;
        if (!iCrash && reply.point == mine.point) {
            continue;
        } else if (iCrash && theyCrash) {
            score = BothCrashedScore(s.mine, s.theirs);
        } else if (iCrash) {
            score = -wonScore + ply;  // later is better
        } else if (theyCrash) {
            score = wonScore - ply;
        } else {
            s.open[mine.point] = 0;
            s.open[reply.point] = 0;
            score = depth == 1 ? Score(s, mine.point, reply.point)
                               : MyBest(s, mine, reply, depth - 1, alpha, beta, ply + 1);
            s.open[mine.point] = 1;
            s.open[reply.point] = 1;
            if (s.spent) {
                return worst;
            }
        }
        worst = score < worst ? score : worst;
        beta = worst < beta ? worst : beta;
        if (alpha >= beta) {
            break;
        }
    }
    if (!meeting) {
        return worst;
    }
    const int crash = BothCrashedScore(s.mine, s.theirs);
    if (ply == 0 || worst > -BothCrashedScore(s.theirs, s.mine)) {
        return crash < worst ? crash : worst;
    }
    // Not driven to it, it still might: one reply in three.
    return crash < worst ? (2 * worst + crash) / 3 : worst;
}

int MyBest(Search& s, const Choice& me, const Choice& other, int depth, int alpha, int beta, int ply) {
    Choice steps[3];
    ListChoices(me.point, me.heading, steps);
    int best = -beyondEveryScore;
    for (const Choice& step : steps) {
        const int score = TheirWorst(s, step, other, depth, alpha, beta, ply);
        if (s.spent) {
            return best;
        }
        best = score > best ? score : best;
        alpha = best > alpha ? best : alpha;
        if (alpha >= beta) {
            break;
        }
    }
    return best;
}

// The most points it rides from `step` on, searching `depth` steps and
// estimating the rest by chambers.
int Fill(Search& s, const Choice& step, int depth) {
    s.open[step.point] = 0;
    int best = 0;
    if (depth == 1) {
        if (s.examined < s.budget) {
            const ChamberFill fill = FillEstimate(s.open, step.point);
            s.examined += fill.examined;
            best = fill.points;
        } else {
            s.spent = true;
        }
    } else {
        Choice next[3];
        ListChoices(step.point, step.heading, next);
        for (int i = 0; i < 3 && !s.spent; ++i) {
            if (s.open[next[i].point]) {
                const int length = Fill(s, next[i], depth - 1);
                best = length > best ? length : best;
            }
        }
    }
    s.open[step.point] = 1;
    return 1 + best;
}

// Deepens one step at a time while the budget lasts; the choices keep the
// scores of the deepest search finished.
template <typename ScoreAtDepth>
void Deepen(Search& s, Choice choices[3], const ScoreAtDepth& scoreAtDepth) {
    for (int depth = 1; depth <= deepest; ++depth) {
        const int examinedBefore = s.examined;
        int scores[3];
        int best = -beyondEveryScore;
        for (int i = 0; i < 3 && !s.spent; ++i) {
            scores[i] = scoreAtDepth(choices[i], depth, best);
            best = scores[i] > best ? scores[i] : best;
        }
        if (s.spent) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            choices[i].score = scores[i];
        }
        if (s.examined == examinedBefore) {
            return;  // every way ends within this depth: deeper shows nothing new
        }
    }
}

Direction RideOut(Search& s, ArenaPicture& picture, std::uint32_t& randomState) {
    Choice choices[3];
    ListChoices(picture.me, picture.myHeading, choices);
    Deepen(s, choices, [&](const Choice& choice, int depth, int) {
        return s.open[choice.point] ? Fill(s, choice, depth) : 0;
    });
    // Among ways as long, the one closest along the walls.
    for (Choice& choice : choices) {
        choice.score = 8 * choice.score + ClosedNeighbours(s.open, choice.point);
    }
    return Best(choices, 0, randomState);
}

// A way the other may also take this step, only when every other way
// crashes or the crash of both wins the match: the search's worst cases can
// look worse than a draw, but a draw is no win. Chance plays only while the
// round is still open: the margin it may pick within.
int KeepOffHeadOn(const Search& s, const ArenaPicture& picture, Choice choices[3], int nearlyEqual) {
    bool open = false;
    for (int i = 0; i < 3; ++i) {
        open = open || choices[i].score >= -wonScore / 2;
    }
    nearlyEqual = open ? nearlyEqual : 0;
    Choice replies[3];
    ListChoices(picture.other, picture.otherHeading, replies);
    bool met[3] = {false, false, false};
    int bestUnmet = -beyondEveryScore;
    for (int i = 0; i < 3; ++i) {
        for (const Choice& reply : replies) {
            met[i] = met[i] || reply.point == choices[i].point;
        }
        bestUnmet = !met[i] && choices[i].score > bestUnmet ? choices[i].score : bestUnmet;
    }
    for (int i = 0; i < 3; ++i) {
        if (met[i] && bestUnmet > -wonScore + deepest && BothCrashedScore(s.mine, s.theirs) <= 0) {
            choices[i].score = bestUnmet - nearlyEqual - 1;
        }
    }
    return nearlyEqual;
}

}  // namespace

int BothCrashedScore(int mine, int theirs) {
    if (theirs == 1 && mine > 1) {
        return wonScore - deepest - 1;
    }
    if (mine == 1 && theirs > 1) {
        return -wonScore;
    }
    return -wonScore * 9 / 10 + (mine - theirs) * (wonScore / 40);
}

Direction SearchBothRiders(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState) {
    Search s{picture.open, picture.myLives, picture.otherLives, 0, static_cast<int>(level.searchPoints), false};
    if (!TerritoryBetween(picture.open, picture.me, picture.other, false).touching) {
        return RideOut(s, picture, randomState);
    }
    int nearlyEqual = picture.tick < level.openingTicks ? level.openingNearlyEqual : level.nearlyEqual;
    Choice choices[3];
    ListChoices(picture.me, picture.myHeading, choices);
    const Choice other{picture.otherHeading, picture.other, 0};
    // Only the ways near the best need their exact scores.
    Deepen(s, choices, [&](const Choice& choice, int depth, int best) {
        return TheirWorst(s, choice, other, depth, best - nearlyEqual - 1, beyondEveryScore, 0);
    });
    nearlyEqual = KeepOffHeadOn(s, picture, choices, nearlyEqual);
    return Best(choices, nearlyEqual, randomState);
}
