// Lets one copy of the tool run per user: a lock taken at start and held until
// the program ends, which the system drops when the process dies, so a crash
// never blocks the next start. On Linux a lock on a file in the user's runtime
// folder (SingleInstancePosix.cpp), on Windows a named mutex of the user's
// session (SingleInstanceWindows.cpp). A later start wakes the holder, which
// brings its window forward. No state beyond the object.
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

    // A later start brings this copy's window forward. Linux: the holder of
    // the lock listens on a pipe beside it, and wakeUps() is a descriptor that
    // becomes readable when a later copy calls wakeHolder; takeWakeUps reads
    // what came and says whether anything did. Windows: -1 and false, since a
    // later copy brings the window forward itself.
    std::intptr_t wakeUps() const { return wakeFd; }
    bool takeWakeUps();
    // Called by a copy that found the lock held: tells the holder that the
    // user started another copy. False when no holder listens.
    static bool wakeHolder(const std::string& name = InstanceName);

    // What the lock of name is called by the system. Linux: the lock file,
    // in the user's runtime folder (XDG_RUNTIME_DIR) or in the temporary
    // folder with the user id in its name. Windows: the mutex in the
    // session's own namespace ("Local\" and the name).
    static std::string lockName(const std::string& name);

private:
    void listenForLaterStarts(const std::string& name);

    std::intptr_t lock = -1;  // the file descriptor or the mutex handle; -1 when none
    std::intptr_t wakeFd = -1;
    std::intptr_t keepOpen = -1;  // our own writer, so the pipe never reads as ended
    std::string wakePath;         // the pipe, removed when the holder ends
    State lockState = State::Unavailable;
};
