// Keystrokes as the program reads them: a key without a character is a 0
// and then its scan code.
#pragma once

#include <vector>

#include "platform/machine/machine.h"

namespace testing_support {

inline std::vector<int> ReadCodes(const std::vector<platform::Keystroke>& strokes) {
    std::vector<int> codes;
    for (const platform::Keystroke k : strokes) {
        codes.push_back(k.code);
        if (k.code == 0) codes.push_back(k.scanCode);
    }
    return codes;
}

}  // namespace testing_support
