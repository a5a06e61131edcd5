/*
 * Implements the test environment helpers with fstat, getenv, setenv and unsetenv, acting on the
 * process's own environment.
 */
#include "TestEnvironment.h"

#include <cstdlib>

#include <sys/stat.h>

OpenFileShape openFileShape(std::intptr_t file) {
    struct stat info {};
    // A failed fstat gives the default shape: no folder, size -1.
    if (::fstat(static_cast<int>(file), &info) != 0) return {};
    return {S_ISDIR(info.st_mode), static_cast<long long>(info.st_size)};
}

bool savesSyncTheFolder() { return true; }

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    // Copied, since a later setenv or unsetenv may invalidate getenv's pointer.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironmentValue(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}
