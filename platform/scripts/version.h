// The program's version, as recordings and peers name it.
#pragma once

namespace platform {

const char* programVersion();

}  // namespace platform
