#include "ShellOpen.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The desktop's opener may wait for the program it starts, so it runs as a
// grandchild that nobody waits for; the child only says whether it started.
bool openWithDesktop(const std::string& target) {
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        char program[] = "xdg-open";
        std::string argument = target;
        char* arguments[] = {program, argument.data(), nullptr};
        pid_t opener = 0;
        ::_exit(::posix_spawnp(&opener, program, nullptr, nullptr, arguments, environ) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool shellOpenDocument(const std::filesystem::path& file) { return openWithDesktop(file.string()); }

bool shellOpenWebAddress(const std::string& address) { return openWithDesktop(address); }
