// Hands a file or a web address to the program the system associates with it
// (the user's text editor, the default browser): the shell on Windows
// (ShellOpenWindows.cpp), the desktop's opener on Linux (ShellOpenPosix.cpp),
// never through a command line, so that no name can be read as a command.
// No state.
#pragma once

#include <filesystem>
#include <string>

// Opens a local file in the application the system associates with it.
bool shellOpenDocument(const std::filesystem::path& file);

// Opens a web address (UTF-8) in the user's default browser.
bool shellOpenWebAddress(const std::string& address);
