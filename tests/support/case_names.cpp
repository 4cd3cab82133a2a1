/*
 * Builds an identifier from free text: a run of other characters becomes one underscore, written
 * only when a letter or digit follows.
 */
#include "tests/support/case_names.h"

#include <cctype>

namespace testing_support {

std::string CaseName(std::string_view words) {
    std::string name;
    bool gap = false;
    for (const char c : words) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        name += c;
        gap = false;
    }
    return name;
}

}  // namespace testing_support
