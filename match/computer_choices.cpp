// The ways a computer rider may ride on, and the pick among the best.
#include "match/computer_choices.h"

namespace {

constexpr int crashScore = -1000000;

}  // namespace

void ListChoices(int point, Direction heading, Choice choices[3]) {
    const Direction headings[3] = {heading, TurnLeft(heading), TurnRight(heading)};
    for (int i = 0; i < 3; ++i) {
        choices[i] = Choice{headings[i], point + stepOf[headings[i]], crashScore};
    }
}

Direction Best(const Choice choices[3], int nearlyEqual, std::uint32_t& randomState) {
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        // Strictly greater keeps the earlier way on a tie, so straight on at index 0 beats an
        // equal side.
        if (choices[i].score > choices[best].score) {
            best = i;
        }
    }
    if (nearlyEqual == 0) {
        // Straight on has lost here, so equal sides are both best: 1 plus 0 or 1 picks either.
        if (best != 0 && choices[1].score == choices[2].score) {
            best = 1 + ComputerRandomBelow(randomState, 2);
        }
        return choices[best].heading;
    }
    int near[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        // With scores 50, 45, 30 and a margin of 12, the first two pass; the best always does, so
        // count is at least 1.
        if (choices[i].score >= choices[best].score - nearlyEqual) {
            near[count++] = i;
        }
    }
    return choices[near[ComputerRandomBelow(randomState, count)]].heading;
}

int ComputerRandomBelow(std::uint32_t& randomState, int n) {
    // Unsigned wraparound is intended; the result uses the high bits, as the low ones repeat
    // quickly. n must be positive.
    randomState = randomState * 1664525u + 1013904223u;
    return static_cast<int>((randomState >> 16) % static_cast<std::uint32_t>(n));
}
