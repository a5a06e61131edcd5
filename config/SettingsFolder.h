// Which folder the editor works on: the active settings file, the named
// settings and the log live there. A folder named on the command line wins;
// otherwise the program's own folder when it can be written to (a copy run from
// its build folder), else the user's configuration folder, made when missing.
// Reads the environment (XDG_CONFIG_HOME, HOME); no state of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The user's configuration folder of the tool: $XDG_CONFIG_HOME/zelk, or
// $HOME/.config/zelk when XDG_CONFIG_HOME is unset, empty or not absolute.
// Empty when neither gives an absolute folder.
std::filesystem::path userSettingsFolder();

// True when a file can be made in folder right now. Tried for real, since
// permissions alone do not tell (a read-only mount, an ACL, a root user).
bool isWritableFolder(const std::filesystem::path& folder);

struct SettingsFolderChoice {
    std::filesystem::path folder; // empty when error is set
    std::string error;            // a sentence for the user
};

// The folder to work on. named is the command line's folder, if any: it must
// exist as a folder. Without it: programFolder when writable, else the user's
// configuration folder, which is made (with its parents) when missing.
SettingsFolderChoice chooseSettingsFolder(const std::optional<std::filesystem::path>& named,
                                          const std::filesystem::path& programFolder);
