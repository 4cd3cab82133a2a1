// The top level's way of choosing: a search over both riders' moves, each
// step of its own answered by the other's worst reply, scored by the match.
#pragma once

#include <cstdint>

#include "match/computer_choices.h"
#include "match/computer_levels.h"

// The heading for the next step. Examines level.searchPoints points at
// most, deepening one step of both riders at a time, so a decision is
// the same on every host. Leaves the picture's points as it found them.
Direction SearchBothRiders(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState);

// A round's ends as the search scores them, for the rider who decides, with
// `mine` and `theirs` bikes left before the round ends. A crash of both
// counts as the match sees it: a win when the other's last bike goes and
// one of its own stays, a loss the other way round, otherwise below any
// round still being ridden, so that it never seeks a head-on crash.
constexpr int wonScore = 1000000;
int BothCrashedScore(int mine, int theirs);
