// Names for the cases of a parameterised test, made from each case's own
// words, so that test lists and failures say which case it is.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// "fillpoly closes, then outlines" -> "fillpoly_closes_then_outlines".
std::string CaseName(std::string_view words);

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `name`.
struct NameOfCase {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace testing_support
