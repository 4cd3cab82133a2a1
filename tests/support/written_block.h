// Text that a table of the program writes into a file of the tree (the
// README, the manual, the page's and the lobby's JavaScript), between a line
// holding "BEGIN NAME" and one holding "END NAME". The check fails where the
// file holds other text there, and ZOLT_UPDATE_GOLDENS=1 writes it anew.
#pragma once

#include <string>

namespace testing_support {

// Adds a test failure, naming `path` (below the source tree), unless the
// file holds `made` between its BEGIN and END `name` lines.
void ExpectWrittenBlock(const std::string& path, const std::string& name, const std::string& made);

}  // namespace testing_support
