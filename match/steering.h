// The shared keyboard: up to two codes a tick, at most one turn per rider.
#pragma once

#include <cstdint>

#include "match/match_state.h"

// Reads at most two waiting codes and applies the later one first.
void ReadSteeringKeys(MatchState& match);
// Applies one code as the steering table says (steeringKeys).
void ApplySteeringKey(std::uint8_t code, Rider riders[3]);
