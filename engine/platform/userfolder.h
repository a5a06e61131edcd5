// The user's settings folder, where the installed editor keeps Zelk.cfg when
// it cannot write beside its program. Reads the environment; no state.
#pragma once

#include <string>

// The folder with its separator at the end, or empty when none is known.
// POSIX: $XDG_CONFIG_HOME/zelk/, else $HOME/.config/zelk/ (only absolute
// folders count). Windows: %APPDATA%\Zelk\.
std::string userSettingsFolder();

// Whether a file name names its folder itself (absolute, or on Windows with a
// drive), so that no other folder is put before it.
bool isAbsoluteFileName(const std::string& name);
