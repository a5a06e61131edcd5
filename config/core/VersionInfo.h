// The tool's version record and the short version text shown on the Info tab.
// The build sets the version once; on Linux it is compiled into the program
// (VersionInfoPosix.cpp), on Windows the build writes it into the program's
// version resource, where VersionInfoWindows.cpp reads it. No state.
#pragma once

#include <string>

struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// The file version of this program.
FileVersion fileVersion();
// The product version, file description and rights notice of this program.
std::string productVersion();
std::string fileDescription();
std::string legalCopyright();

// Three numbers joined by ".": major, minor and build. The release number is
// left out, so the file version 0.0.0.10 reads "0.0.10".
std::string versionText(const FileVersion& version);
std::string versionText();
