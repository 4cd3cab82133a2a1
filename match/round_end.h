// What follows a crash, and what follows the last round.
#pragma once

#include <cstdint>

#include "match/match_state.h"

// Explosion, radar replay, crash rings, lost lives, then one key.
void FinishRound(MatchState& match);
// The growing "GAME OVER", the winner's line and counter, then one key.
void ShowGameOver(const MatchState& match, std::uint16_t& gamesWon1, std::uint16_t& gamesWon2);
