// The folders the engine looks in for its settings besides the working one:
// the user's settings folder, where the installed editor keeps Zelk.cfg when
// it cannot write beside its program, and on Windows the program's own folder.
// Reads the environment and the running program's path; no state.
#pragma once

#include <string>

// The folder with its separator at the end, or empty when none is known.
// POSIX: $XDG_CONFIG_HOME/zelk/, else $HOME/.config/zelk/ (only absolute
// folders count). Windows: %APPDATA%\Zelk\.
std::string userSettingsFolder();

// The folder of the running program with its separator at the end, where the
// Windows editor saves the settings beside zelk.exe; empty where programs live
// apart from their settings (POSIX) or when it cannot be found.
std::string programFolder();

// Whether a file name names its folder itself (absolute, or on Windows with a
// drive), so that no other folder is put before it.
bool isAbsoluteFileName(const std::string& name);
