#include "SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PathText.h"

namespace fs = std::filesystem;

std::string SingleInstance::lockName(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (runtime && *runtime && fs::is_directory(runtime, error)) return pathText(fs::path(runtime) / (name + ".lock"));
    return pathText(fs::temp_directory_path(error) / (name + "-" + std::to_string(::getuid()) + ".lock"));
}

SingleInstance::SingleInstance(const std::string& name) {
    int fd = ::open(lockName(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    // In a shared temporary folder another user could have made the file;
    // a lock on someone else's file is no guard of ours.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock = fd;
        lockState = State::Acquired;
        listenForLaterStarts(name);
        return;
    }
    lockState = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd);
}

namespace {

std::string wakeName(const std::string& name) { return SingleInstance::lockName(name) + ".wake"; }

}  // namespace

void SingleInstance::listenForLaterStarts(const std::string& name) {
    // The pipe is the holder's own: one left by a copy that crashed is made anew.
    const std::string path = wakeName(name);
    ::unlink(path.c_str());
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return;
    int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) {
        ::close(reader);
        return;
    }
    wakeFd = reader;
    keepOpen = writer;
    wakePath = path;
}

bool SingleInstance::takeWakeUps() {
    if (wakeFd < 0) return false;
    bool woken = false;
    char buffer[64];
    while (::read(static_cast<int>(wakeFd), buffer, sizeof buffer) > 0) woken = true;
    return woken;
}

bool SingleInstance::wakeHolder(const std::string& name) {
    // Opening a pipe without a reader fails at once instead of waiting.
    int fd = ::open(wakeName(name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    bool ours = ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == ::getuid();
    bool sent = ours && ::write(fd, "w", 1) == 1;
    ::close(fd);
    return sent;
}

SingleInstance::~SingleInstance() {
    if (wakeFd >= 0) {
        ::close(static_cast<int>(wakeFd));
        ::close(static_cast<int>(keepOpen));
        ::unlink(wakePath.c_str());
    }
    if (lock >= 0) ::close(static_cast<int>(lock));
}
