/*
 * Picks one folder by trying candidates in order and returns it with an empty error, or an empty
 * folder with a sentence saying why. A folder named by the user is final: if it is missing, no
 * other candidate is tried. Only the last candidate, the user's folder, is created.
 */
#include "SettingsFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path userSettingsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && fs::path(config).is_absolute())
        return fs::path(config) / "zelk";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "zelk";
    return {};
}

bool isWritableFolder(const fs::path& folder)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return false;
    std::string probe = (folder / ".zelkconfig-probe-XXXXXX").string();
    // mkstemp replaces the X's in probe itself, so the unlink below removes exactly the file made
    // here.
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

SettingsFolderChoice chooseSettingsFolder(const std::optional<fs::path>& named, const fs::path& programFolder)
{
    std::error_code error;
    if (named) {
        fs::path folder = fs::absolute(*named, error);
        if (error || !fs::is_directory(folder, error))
            return {{}, "There is no folder " + named->string() + "."};
        // Tidied as text only: "/a/b/../c" becomes "/a/c" without resolving symbolic links.
        return {folder.lexically_normal(), ""};
    }
    if (isWritableFolder(programFolder))
        return {programFolder, ""};

    fs::path user = userSettingsFolder();
    if (user.empty())
        return {{}, "Neither the program's folder " + programFolder.string()
                        + " is writable nor is a configuration folder known (HOME is not set)."};
    fs::create_directories(user, error);
    // The error decides, not the return value, which is also false when the folder already exists.
    if (error)
        return {{}, "The settings folder " + user.string() + " cannot be made: " + error.message() + "."};
    return {user, ""};
}
