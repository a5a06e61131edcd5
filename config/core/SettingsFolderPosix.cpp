#include "SettingsFolder.h"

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

bool isWritableFolder(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    std::string probe = (folder / ".zelkconfig-probe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
