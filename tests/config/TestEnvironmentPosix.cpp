/*
 * Reads and changes the process's environment through the C library, telling an unset variable
 * (nullopt) from an empty one.
 */
#include "TestEnvironment.h"

#include <cstdlib>

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironmentValue(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}
