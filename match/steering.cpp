// Steering from the one shared keyboard: the key block of a tick and the
// effect of one key code on the two riders.
#include "match/steering.h"

#include "match/computer_rider.h"
#include "platform/services.h"
#include "shared/letter_case.h"

namespace {

void Turn(Rider& rider, bool left) {
    rider.turnedThisTick = true;
    rider.heading = left ? TurnLeft(rider.heading) : TurnRight(rider.heading);
}

}  // namespace

void ReadSteeringKeys(MatchState& match) {
    if (!keyWaiting()) {
        return;
    }
    match.riders[1].turnedThisTick = false;
    match.riders[2].turnedThisTick = false;
    match.firstCode = FairSteeringCode(match, readKeyCode());
    if (keyWaiting()) {
        match.secondCode = FairSteeringCode(match, readKeyCode());
        ApplySteeringKey(match.secondCode, match.riders);
    }
    ApplySteeringKey(match.firstCode, match.riders);
}

void ApplySteeringKey(std::uint8_t code, Rider riders[3]) {
    const int player = PlayerSteeredBy(code);
    if (player != 0 && !riders[player].turnedThisTick) {
        Turn(riders[player], TurnsLeft(code));
    }
}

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
