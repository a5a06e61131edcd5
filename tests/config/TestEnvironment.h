// Environment variables set for a test and put back afterwards, the system's
// way (TestEnvironmentPosix.cpp, TestEnvironmentWindows.cpp). Values are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What an open file handed to the core's sync hook is: a folder (Linux syncs
// the folder of a replaced file), or a file of that many bytes.
struct OpenFileShape {
    bool folder = false;
    long long size = -1;
};
OpenFileShape openFileShape(std::intptr_t file);
// True where a save also syncs the folder of the file it replaced.
bool savesSyncTheFolder();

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
