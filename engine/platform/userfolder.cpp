// The user's settings folder.
#include "platform/userfolder.h"

#include <cstdlib>

#ifdef _WIN32
// The folder name is built from the environment alone, without a check that it exists; a separator
// already at the end is not doubled.
std::string userSettingsFolder() {
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || *appData == '\0') return std::string();
    std::string folder = appData;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "Zelk\\";
}

bool isAbsoluteFileName(const std::string& name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    // Only the colon is tested, so "C:x.cfg" counts too, though Windows resolves it against that
    // drive's current folder.
    return name.size() >= 2 && name[1] == ':';
}
#else
namespace {

bool isAbsoluteFolder(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// The folder must not be empty, since back() needs a last character; both calls below pass a path
// that starts with '/'.
std::string withSeparator(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string userSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls through to HOME; "/cfg" gives "/cfg/zelk/".
    if (isAbsoluteFolder(config)) return withSeparator(config) + "zelk/";
    const char* home = std::getenv("HOME");
    if (isAbsoluteFolder(home)) return withSeparator(home) + ".config/zelk/";
    return std::string();
}

bool isAbsoluteFileName(const std::string& name) { return !name.empty() && name[0] == '/'; }
#endif
