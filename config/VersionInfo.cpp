/*
 * Hands out the version numbers and product texts fixed at build time, and formats a version for
 * display.
 */
#include "VersionInfo.h"

FileVersion fileVersion()
{
    return {ZELKCONFIG_VERSION_MAJOR, ZELKCONFIG_VERSION_MINOR, ZELKCONFIG_VERSION_RELEASE,
            ZELKCONFIG_VERSION_BUILD};
}

std::string productVersion() { return ZELKCONFIG_PRODUCT_VERSION; }

std::string fileDescription() { return "Free configuration tool for Zelk"; }

std::string legalCopyright() { return "Copyright (C) the Zelk developers"; }

// The release number is left out: major 1, minor 2, release 3, build 4 gives "1.2.4".
std::string versionText(const FileVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "."
           + std::to_string(version.build);
}

std::string versionText() { return versionText(fileVersion()); }
