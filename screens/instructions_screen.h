// One page about the game and its controls, dismissed by any key.
#pragma once

void ShowInstructions();
