// Lets one copy of the tool run per user: a lock taken at start and held until
// the program ends, which the system drops when the process dies, so a crash
// never blocks the next start. On Linux a lock on a file in the user's runtime
// folder (SingleInstancePosix.cpp), on Windows a named mutex of the user's
// session (SingleInstanceWindows.cpp). No state beyond the object.
#pragma once

#include <cstdint>
#include <string>

// The lock's fixed name; every copy of the tool uses the same one.
inline const std::string InstanceName = "ZelkConfigInstance01";

class SingleInstance {
public:
    enum class State {
        Acquired,       // this copy holds the lock
        HeldElsewhere,  // another copy holds it: this one should end at once
        Unavailable,    // no lock could be set up: run without the guard
    };

    explicit SingleInstance(const std::string& name = InstanceName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State state() const { return lockState; }

    // What the lock of name is called by the system. Linux: the lock file,
    // in the user's runtime folder (XDG_RUNTIME_DIR) or in the temporary
    // folder with the user id in its name. Windows: the mutex in the
    // session's own namespace ("Local\" and the name).
    static std::string lockName(const std::string& name);

private:
    std::intptr_t lock = -1;  // the file descriptor or the mutex handle; -1 when none
    State lockState = State::Unavailable;
};
