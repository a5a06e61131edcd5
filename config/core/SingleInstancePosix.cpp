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
        return;
    }
    lockState = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd);
}

SingleInstance::~SingleInstance() {
    if (lock >= 0) ::close(static_cast<int>(lock));
}
