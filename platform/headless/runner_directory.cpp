// The native runner's directory, from the kernel's link to the executable.
#include "platform/headless/runner_directory.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string runnerDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

}  // namespace platform
