// Lets one copy of the tool run per user: a lock on a file in the user's
// runtime folder, taken at start and held until the program ends. The kernel
// drops the lock when the process dies, so a crash never blocks the next start.
#pragma once

#include <filesystem>
#include <string>

// The lock's fixed name; every copy of the tool uses the same one.
inline const std::string InstanceName = "ZelkConfigInstance01";

class SingleInstance {
public:
    enum class State {
        Acquired,      // this copy holds the lock
        HeldElsewhere, // another copy holds it: this one should end at once
        Unavailable,   // no lock could be set up: run without the guard
    };

    explicit SingleInstance(const std::string& name = InstanceName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State state() const { return lockState; }

    // Where the lock file of name lives: the user's runtime folder
    // (XDG_RUNTIME_DIR), or the temporary folder with the user id in the name.
    static std::filesystem::path lockPath(const std::string& name);

private:
    int fd = -1;
    State lockState = State::Unavailable;
};
