// Which folder the editor works on: the active settings file, the named
// settings and the log live there. A folder named on the command line wins;
// otherwise the program's own folder when a file can be made there and no
// package owns it (a copy run from its build folder, or installed for the user
// on Windows), else the
// user's configuration folder, made when missing. The user's folder and the
// writability probe differ by system (SettingsFolderPosix.cpp reads
// XDG_CONFIG_HOME and HOME, SettingsFolderWindows.cpp APPDATA); no state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The user's configuration folder of the tool. Linux: $XDG_CONFIG_HOME/zelk,
// or $HOME/.config/zelk when XDG_CONFIG_HOME is unset, empty or not absolute.
// Windows: %APPDATA%\Zelk, or the roaming application data folder the system
// knows when APPDATA is unset, empty or not absolute. Empty when none is known.
std::filesystem::path userSettingsFolder();

// Why userSettingsFolder() is empty, for a sentence to the user.
std::string missingUserFolderReason();

// True when a file can be made in folder right now. Tried for real, since
// permissions alone do not tell (a read-only mount, an ACL, a root user).
bool isWritableFolder(const std::filesystem::path& folder);

// True for a folder the system's packages own (Linux: under /usr, /opt, /bin,
// /sbin, /lib, /etc), where the editor never works, even when it could write
// there (root). Windows: false; the install folder is the user's choice.
bool isPackageFolder(const std::filesystem::path& folder);

struct SettingsFolderChoice {
    std::filesystem::path folder;  // empty when error is set
    std::string error;             // a sentence for the user
};

// The folder to work on. named is the command line's folder, if any: it must
// exist as a folder. Without it: programFolder when writable and no package's
// folder, else the user's configuration folder, which is made (with its
// parents) when missing.
SettingsFolderChoice chooseSettingsFolder(const std::optional<std::filesystem::path>& named,
                                          const std::filesystem::path& programFolder);
