// Hands a file or a web address to the program Windows associates with it (the
// user's text editor, the default browser), through the shell rather than a
// command line, so that no name can be read as a command. The Qt face opens
// through the desktop's services instead. Windows only; no state.
#pragma once

#include <filesystem>
#include <string>

// Opens a local file in the application the system associates with it.
bool shellOpenDocument(const std::filesystem::path& file);

// Opens a web address (UTF-8) in the user's default browser.
bool shellOpenWebAddress(const std::string& address);
