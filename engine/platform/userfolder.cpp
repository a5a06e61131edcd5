// The user's settings folder.
#include "platform/userfolder.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

// Builds folder names as plain strings that end in a separator, so a caller can append a file name
// directly; an empty string means no folder was found. The Windows and POSIX branches define the
// same three functions. Nothing here creates a folder or checks that it exists.
std::string userSettingsFolder() {
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || *appData == '\0') return std::string();
    std::string folder = appData;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "Zelk\\";
}

// Narrow text in the program's code page, as the other names the engine opens.
std::string programFolder() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        // A cut-short path returns the full buffer size, a complete one its length without the
        // terminator. With 260 bytes, 259 characters fit, while a result of 260 means grow and
        // retry.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        // Cut short: the path is longer than the buffer.
        if (path.size() >= 32768) return std::string();
        path.resize(path.size() * 2);
    }
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool isAbsoluteFileName(const std::string& name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    // A drive prefix is enough: "C:x.cfg" counts although no separator follows the colon.
    return name.size() >= 2 && name[1] == ':';
}
#else
namespace {

bool isAbsoluteFolder(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// Needs a non-empty folder, since back() on an empty string is undefined; isAbsoluteFolder ensures
// this for both callers.
std::string withSeparator(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string userSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (isAbsoluteFolder(config)) return withSeparator(config) + "zelk/";
    const char* home = std::getenv("HOME");
    if (isAbsoluteFolder(home)) return withSeparator(home) + ".config/zelk/";
    return std::string();
}

std::string programFolder() { return std::string(); }

bool isAbsoluteFileName(const std::string& name) { return !name.empty() && name[0] == '/'; }
#endif
