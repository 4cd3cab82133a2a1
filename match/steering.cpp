// Steering from the one shared keyboard: the key block of a tick and the
// effect of one key code on the two riders.
#include "match/steering.h"

#include "match/computer_rider.h"
#include "match/steering_codes.h"
#include "platform/machine/services.h"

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
