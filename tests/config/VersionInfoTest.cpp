#include <gtest/gtest.h>

#include "VersionInfo.h"

namespace {

TEST(VersionInfo, ShortTextLeavesOutTheThirdNumber) {
    EXPECT_EQ(versionText(FileVersion{0, 0, 0, 10}), "0.0.10");
    EXPECT_EQ(versionText(FileVersion{1, 2, 3, 4}), "1.2.4");
    EXPECT_EQ(versionText(FileVersion{10, 0, 7, 0}), "10.0.0");
}

TEST(VersionInfo, ProgramCarriesTheBuildsVersionRecord) {
    FileVersion version = fileVersion();
    EXPECT_EQ(versionText(), versionText(version));
    EXPECT_EQ(versionText(), "0.0.10");
    // The product is the package: the engine's version, as the installer shows it.
    EXPECT_EQ(productVersion(), ZELK_PACKAGE_VERSION);
    EXPECT_EQ(fileDescription(), "Free configuration tool for Zelk");
    EXPECT_FALSE(legalCopyright().empty());
}

}  // namespace
