// Steering from the one shared keyboard: the key block of a tick and the
// effect of one key code on the two riders.
#include "match/steering.h"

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
    match.firstCode = readKeyCode();
    if (keyWaiting()) {
        match.secondCode = readKeyCode();
        ApplySteeringKey(match.secondCode, match.riders);
    }
    ApplySteeringKey(match.firstCode, match.riders);
}

void ApplySteeringKey(std::uint8_t code, Rider riders[3]) {
    // Player 2's keys are tested as read: "K" and "M" are the cursor keys'
    // second codes, so Shift+K steers too and "k" does not.
    const bool left2 = code == '4' || code == 'K';
    const bool right2 = code == '6' || code == 'M';
    if ((left2 || right2) && !riders[2].turnedThisTick) {
        Turn(riders[2], left2);
    }
    const std::uint8_t upper = UpperCase(code);
    if ((upper == 'A' || upper == 'D') && !riders[1].turnedThisTick) {
        Turn(riders[1], upper == 'A');
    }
}
