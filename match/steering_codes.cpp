// The steering codes of the two players.
#include "match/steering_codes.h"

#include "shared/letter_case.h"

int PlayerSteeredBy(std::uint8_t code) {
    // Player 2's keys are tested as read: "K" and "M" are the cursor keys'
    // second codes, so Shift+K steers too and "k" does not.
    if (code == '4' || code == 'K' || code == '6' || code == 'M') {
        return 2;
    }
    const std::uint8_t upper = UpperCase(code);
    return upper == 'A' || upper == 'D' ? 1 : 0;
}

bool TurnsLeft(std::uint8_t code) { return code == '4' || code == 'K' || UpperCase(code) == 'A'; }
