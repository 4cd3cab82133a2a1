// The user's folders as the XDG base directory rules name them.
#pragma once

#include <filesystem>

namespace platform {

// $variable when it holds an absolute path (a relative one is ignored, as
// the rules say), else `belowHome` inside the home folder: $HOME, or the
// password database's entry for this user when HOME is unset or empty.
// Empty when there is neither.
std::filesystem::path userFolder(const char* variable, const char* belowHome);

}  // namespace platform
