// Environment variables set for a test and put back afterwards, the system's
// way (TestEnvironmentPosix.cpp, TestEnvironmentWindows.cpp). Values are UTF-8.
#pragma once

#include <optional>
#include <string>

std::optional<std::string> environmentValue(const char* name);
// Sets name to value, or removes it for nullopt.
void setEnvironmentValue(const char* name, const std::optional<std::string>& value);

// Sets an environment variable (or removes it, for nullopt) for the
// lifetime of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value)
        : name(name), previous(environmentValue(name)) {
        setEnvironmentValue(name, value);
    }
    ~EnvironmentValue() { setEnvironmentValue(name, previous); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
