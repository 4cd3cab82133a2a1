// How a computer rider picks its way from what it perceives.
#pragma once

#include <cstdint>

#include "match/computer_choices.h"
#include "match/computer_levels.h"

// The heading for the next step: the current one, or a quarter turn. Works
// on the picture's points, which it leaves changed.
Direction ChooseHeading(ArenaPicture& picture, const ComputerLevel& level, std::uint32_t& randomState);
