/*
 * Finds the user's folder from APPDATA or the known-folder call, and probes a folder by creating a
 * file in it.
 */
#include "SettingsFolder.h"

#include <cstdlib>

#include <windows.h>
#include <shlobj.h>

namespace fs = std::filesystem;

fs::path userSettingsFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData && *appData && fs::path(appData).is_absolute()) return fs::path(appData) / L"Zelk";
    wchar_t* known = nullptr;
    fs::path folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK && known && *known)
        folder = fs::path(known) / L"Zelk";
    // Freed whatever the call returned; a null pointer is allowed here. The path has been copied
    // into folder by now.
    CoTaskMemFree(known);
    return folder;
}

std::string missingUserFolderReason() { return "APPDATA is not set"; }

bool isPackageFolder(const fs::path&) { return false; }

bool isWritableFolder(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    // The probe is made under a name of its own and is gone when closed.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The process id keeps two running copies from choosing the same name.
        fs::path probe =
            folder / (L".zelkconfig-probe-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
        HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return true;
        }
        // Only a name already taken is worth another attempt. Another error ends the probe at
        // once, and ten taken names count as not writable.
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}
