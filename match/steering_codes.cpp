// The steering codes of the two players, as the one table of steering keys has them.
#include "match/steering_codes.h"

#include "platform/machine/key_codes.h"

int PlayerSteeredBy(std::uint8_t code) {
    const SteeringKey* key = steeringKeyOfCode(code);
    return key ? key->player : 0;
}

bool TurnsLeft(std::uint8_t code) {
    const SteeringKey* key = steeringKeyOfCode(code);
    return key && key->left;
}
