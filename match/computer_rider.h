// Riders the program steers, by a level's tactics or by a bot program the
// host started. The host chooses them; they steer only by putting their
// player's own steering keys into the keyboard buffer where a tick reads its
// keys, so the key block's rules hold for them unchanged. With no computer
// rider or bot chosen, every call here does nothing.
#pragma once

#include <cstdint>

#include "match/match_state.h"

// At the match start: which riders the computer steers, and their generators.
void StartComputerRiders(MatchState& match);
// At every round set-up: what they saw in the last round is forgotten.
void ResetComputerSight(MatchState& match);
// Right before the key block: each computer rider looks at the arena (a
// bot is shown it) and puts at most one steering key into the buffer.
void DriveComputerRiders(MatchState& match);
// Every code the key block reads passes here: a person's code for a rider the
// computer steers is used up without effect (comes back as 0).
std::uint8_t FairSteeringCode(MatchState& match, std::uint8_t code);
// At a prompt, when no person rides: answers it after a short pause.
void AnswerPromptForComputers(const MatchState& match);
