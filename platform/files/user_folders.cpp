/*
 * Picks a base folder from an environment variable or the home folder; it only builds the path and
 * never looks at the disk for it.
 */
#include "platform/files/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = ::getpwuid(::getuid());
    if (entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path userFolder(const char* variable, const char* belowHome) {
    const char* set = std::getenv(variable);
    if (set && *set == '/') return set;
    const std::filesystem::path home = homeFolder();
    // Joining onto an empty home would give a relative path, so empty is returned.
    return home.empty() ? home : home / belowHome;
}

}  // namespace platform
