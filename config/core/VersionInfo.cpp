#include "VersionInfo.h"

std::string versionText(const FileVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.build);
}

std::string versionText() { return versionText(fileVersion()); }
