/*
 * Hands back the ZELKCONFIG_ macros as they stand; the build must define them for this to compile.
 */
#include "VersionInfo.h"

FileVersion fileVersion() {
    return {ZELKCONFIG_VERSION_MAJOR, ZELKCONFIG_VERSION_MINOR, ZELKCONFIG_VERSION_RELEASE, ZELKCONFIG_VERSION_BUILD};
}

std::string productVersion() { return ZELKCONFIG_PRODUCT_VERSION; }

std::string fileDescription() { return ZELKCONFIG_FILE_DESCRIPTION; }

std::string legalCopyright() { return ZELKCONFIG_LEGAL_COPYRIGHT; }
