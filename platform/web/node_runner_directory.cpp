// The browser build's runner under node: its directory is its script's, not
// node's own executable's.
#include <emscripten.h>

#include "platform/headless/runner_directory.h"

namespace platform {

std::string runnerDirectory() {
    char directory[4096];
    const int length = EM_ASM_INT(
        {
            const path = require('path');
            const bytes = new TextEncoder().encode(path.dirname(path.resolve(process.argv[1])));
            if (bytes.length >= $1) return -1;
            HEAPU8.set(bytes, $0);
            return bytes.length;
        },
        directory, sizeof directory);
    return length < 0 ? std::string() : std::string(directory, static_cast<std::size_t>(length));
}

}  // namespace platform
