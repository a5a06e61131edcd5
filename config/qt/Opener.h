// Hands files and web addresses to the desktop's standard opener, which starts
// the user's default text editor or browser. Arguments travel as a URL, never
// through a shell command line, so no name can be read as a command.
#pragma once

#include <QString>

// Opens a local file in the application the desktop associates with it.
bool openDocument(const QString& path);

// Opens a web address in the user's default browser.
bool openWebAddress(const QString& address);
