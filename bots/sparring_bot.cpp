// A sparring partner for the top computer level, written apart from it: the
// way light-cycle contest bots play. Iterative-deepening alpha-beta over its
// step and the other's reply (the reply knows the step: the worst case),
// positions scored by the cells each bike reaches first; once the bikes are
// walled apart, its own steps alone, scored by the cells left to fill.
// It thinks for a count of cells examined, not for a time, so a match plays
// the same on any machine. See docs/bot-protocol.md.
//
//     sparring_bot [--cells N]     (N: cells examined a tick, 100000 unless given)
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int side = 41;  // the field's 39 and a wall around it
constexpr int cells = side * side;
constexpr int steps[4] = {-side, 1, side, -1};  // N E S W
constexpr int won = 1000000;
constexpr int endless = 2 * won;

struct Bike {
    int cell;
    int heading;
};

struct Thinking {
    std::array<bool, cells> open{};
    int myLives = 3;
    int theirLives = 3;
    long examined = 0;
    long budget = 100000;
    bool spent = false;
};

// Straight on, left, right.
Bike Turned(const Bike& bike, int turn) {
    const int heading = (bike.heading + (turn == 1 ? 3 : turn == 2 ? 1 : 0)) % 4;
    return Bike{bike.cell + steps[heading], heading};
}

// The cells reached first by each bike, both spreading a cell a tick.
struct Race {
    int mine = 0;
    int theirs = 0;
    bool meet = false;
};

Race RaceBetween(const Thinking& t, int me, int other) {
    static std::array<int, cells> owner;
    static std::array<int, cells> queue;
    static std::array<int, cells> distance;
    owner.fill(0);
    int head = 0;
    int tail = 0;
    owner[me] = 1;
    owner[other] = 2;
    distance[me] = distance[other] = 0;
    queue[tail++] = me;
    queue[tail++] = other;
    Race race;
    while (head < tail) {
        const int cell = queue[head++];
        if (owner[cell] == 3) continue;
        for (const int step : steps) {
            const int next = cell + step;
            if (!t.open[next]) continue;
            if (owner[next] == 0) {
                owner[next] = owner[cell];
                distance[next] = distance[cell] + 1;
                queue[tail++] = next;
            } else if (owner[next] != owner[cell] && owner[next] != 3) {
                race.meet = true;
                if (distance[next] == distance[cell] + 1) owner[next] = 3;  // a tie: nobody's
            }
        }
    }
    for (int i = 0; i < tail; ++i) {
        race.mine += owner[queue[i]] == 1;
        race.theirs += owner[queue[i]] == 2;
    }
    return race;
}

int Room(const Thinking& t, int from) {
    static std::array<bool, cells> seen;
    static std::array<int, cells> queue;
    seen.fill(false);
    int head = 0;
    int tail = 0;
    queue[tail++] = from;
    seen[from] = true;
    while (head < tail) {
        const int cell = queue[head++];
        for (const int step : steps) {
            if (t.open[cell + step] && !seen[cell + step]) {
                seen[cell + step] = true;
                queue[tail++] = cell + step;
            }
        }
    }
    return tail - 1;
}

int Towards(int difference, int scale, int slack) {
    return static_cast<int>(static_cast<long long>(scale) * difference / (std::abs(difference) + slack));
}

// A crash of both, as the match sees it: a draw is no win, so it counts as
// nearly a loss unless it ends the match in this bot's favour. Valued at 0,
// the worst cases of the search (where the other always knows this bot's
// step) look worse than a draw, and the bot rides into head-on crashes.
int BothCrashed(const Thinking& t) {
    if (t.theirLives == 1 && t.myLives > 1) return won - 100;
    if (t.myLives == 1 && t.theirLives > 1) return -won;
    return -won * 9 / 10 + (t.myLives - t.theirLives) * (won / 40);
}

int Position(Thinking& t, int me, int other) {
    if (t.examined >= t.budget) {
        t.spent = true;
        return 0;
    }
    const Race race = RaceBetween(t, me, other);
    t.examined += race.mine + race.theirs + 2;
    if (race.meet) return Towards(race.mine - race.theirs, won * 9 / 10, 40);
    const int longer = Room(t, me) - Room(t, other);
    t.examined += race.mine + race.theirs;
    return longer == 0 ? BothCrashed(t) * 9 / 10 : Towards(longer, won * 19 / 20, 2);
}

int Mine(Thinking& t, const Bike& me, const Bike& other, int depth, int alpha, int beta, int ply);

int Theirs(Thinking& t, const Bike& mine, const Bike& other, int depth, int alpha, int beta, int ply) {
    const bool iCrash = !t.open[mine.cell];
    int worst = endless;
    for (int turn = 0; turn < 3; ++turn) {
        const Bike reply = Turned(other, turn);
        const bool theyCrash = !t.open[reply.cell];
        int score;
        if ((iCrash && theyCrash) || (!iCrash && reply.cell == mine.cell)) {
            score = BothCrashed(t);
        } else if (iCrash) {
            score = -won + ply;
        } else if (theyCrash) {
            score = won - ply;
        } else {
            t.open[mine.cell] = t.open[reply.cell] = false;
            score = depth == 1 ? Position(t, mine.cell, reply.cell) : Mine(t, mine, reply, depth - 1, alpha, beta, ply + 1);
            t.open[mine.cell] = t.open[reply.cell] = true;
            if (t.spent) return worst;
        }
        worst = std::min(worst, score);
        beta = std::min(beta, worst);
        if (alpha >= beta) break;
    }
    return worst;
}

int Mine(Thinking& t, const Bike& me, const Bike& other, int depth, int alpha, int beta, int ply) {
    int best = -endless;
    for (int turn = 0; turn < 3; ++turn) {
        const int score = Theirs(t, Turned(me, turn), other, depth, alpha, beta, ply);
        if (t.spent) return best;
        best = std::max(best, score);
        alpha = std::max(alpha, best);
        if (alpha >= beta) break;
    }
    return best;
}

// Walled apart: the longest way it finds, the rest estimated by the room.
int Ride(Thinking& t, const Bike& bike, int depth) {
    if (!t.open[bike.cell]) return 0;
    t.open[bike.cell] = false;
    int best = 0;
    if (depth == 1) {
        if (t.examined >= t.budget) {
            t.spent = true;
        } else {
            best = Room(t, bike.cell);
            t.examined += best + 1;
        }
    } else {
        for (int turn = 0; turn < 3 && !t.spent; ++turn) best = std::max(best, Ride(t, Turned(bike, turn), depth - 1));
    }
    t.open[bike.cell] = true;
    return 1 + best;
}

int WallsBeside(const Thinking& t, int cell) {
    int walls = 0;
    for (const int step : steps) walls += !t.open[cell + step];
    return walls;
}

int Decide(Thinking& t, const Bike& me, const Bike& other) {
    const bool apart = !RaceBetween(t, me.cell, other.cell).meet;
    std::array<int, 3> settled{-endless, -endless, -endless};
    for (int depth = 1; depth <= 40; ++depth) {
        const long before = t.examined;
        std::array<int, 3> scores{};
        int alpha = -endless;
        for (int turn = 0; turn < 3 && !t.spent; ++turn) {
            const Bike step = Turned(me, turn);
            scores[turn] = apart ? 8 * Ride(t, step, depth) + WallsBeside(t, step.cell)
                                 : Theirs(t, step, other, depth, alpha, endless, 0);
            if (!apart) alpha = std::max(alpha, scores[turn]);
        }
        if (t.spent) break;
        settled = scores;
        if (t.examined == before) break;
    }
    // A point the other may take this tick, only when every other way crashes
    // or the crash of both wins the match.
    std::array<bool, 3> met{};
    bool safeWay = false;
    for (int turn = 0; turn < 3; ++turn) {
        for (int reply = 0; reply < 3; ++reply) met[turn] = met[turn] || Turned(other, reply).cell == Turned(me, turn).cell;
        safeWay = safeWay || (!met[turn] && settled[turn] > -won + 40);
    }
    for (int turn = 0; turn < 3; ++turn) {
        if (met[turn] && safeWay && BothCrashed(t) <= 0) settled[turn] = -endless;
    }
    return static_cast<int>(std::max_element(settled.begin(), settled.end()) - settled.begin());
}

int HeadingOf(const std::string& word) { return static_cast<int>(std::string("NESW").find(word)); }

}  // namespace

int main(int argc, char** argv) {
    long budget = 100000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--cells") == 0) budget = std::atol(argv[i + 1]);
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word != "tick") continue;  // the first line names the protocol and the player
        Thinking t;
        t.budget = budget;
        std::string skip, myHeading, theirHeading, field;
        int tick, mx, my, ox, oy;
        words >> tick >> skip >> t.myLives >> t.theirLives >> skip >> mx >> my >> myHeading >> skip >> ox >> oy >>
            theirHeading >> skip >> field;
        for (int y = 0; y < 39; ++y) {
            for (int x = 0; x < 39; ++x) t.open[(y + 1) * side + x + 1] = field[y * 39 + x] == '.';
        }
        const Bike me{(my + 1) * side + mx + 1, HeadingOf(myHeading)};
        const Bike other{(oy + 1) * side + ox + 1, HeadingOf(theirHeading)};
        static const char* const answers[3] = {"straight", "left", "right"};
        std::cout << answers[Decide(t, me, other)] << std::endl;
    }
}
