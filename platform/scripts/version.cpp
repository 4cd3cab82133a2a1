// The version comes from the build.
#include "platform/scripts/version.h"

namespace platform {

const char* programVersion() { return ZOLT_VERSION; }

}  // namespace platform
