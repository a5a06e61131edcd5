/*
 * Finds the user's folder from the environment, tells package folders by their path, and probes a
 * folder by making and removing a file in it.
 */
#include "SettingsFolder.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace fs = std::filesystem;

fs::path userSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && fs::path(config).is_absolute()) return fs::path(config) / "zelk";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "zelk";
    return {};
}

std::string missingUserFolderReason() { return "HOME is not set"; }

bool isPackageFolder(const fs::path& folder) {
    // Normalised first, so "/home/../usr" counts as "/usr".
    const fs::path plain = folder.lexically_normal();
    for (const char* root : {"/usr", "/opt", "/bin", "/sbin", "/lib", "/etc"}) {
        const fs::path owned(root);
        // Compares whole path components, so "/usr/bin" matches the root "/usr" but "/usrlocal"
        // does not.
        auto [end, unused] = std::mismatch(owned.begin(), owned.end(), plain.begin(), plain.end());
        if (end == owned.end()) return true;
    }
    return false;
}

bool isWritableFolder(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    // mkstemp writes the name it chose over the X's, so it needs a buffer of our own, and unlink
    // then finds the file by it.
    std::string probe = (folder / ".zelkconfig-probe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
