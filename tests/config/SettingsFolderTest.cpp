/*
 * Checks isWritableFolder() on real folders, files and missing paths, then chooseSettingsFolder()
 * when the caller names a folder.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SettingsFolder.h"
#include "TempFolder.h"

namespace {

TEST(SettingsFolder, WritableMeansAFileCanBeMadeThere) {
    TempFolder folder;
    EXPECT_TRUE(isWritableFolder(folder.path()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the probe was left behind";
    writeBytes(folder / "plain", "x");
    // Neither a file nor a missing path can hold a new file, and an empty path is refused too.
    EXPECT_FALSE(isWritableFolder(folder / "plain"));
    EXPECT_FALSE(isWritableFolder(folder / "missing"));
    EXPECT_FALSE(isWritableFolder(""));
    // Not even root makes files here.
    if (std::filesystem::is_directory("/proc/self")) {
        EXPECT_FALSE(isWritableFolder("/proc/self"));
    }
}

TEST(SettingsFolder, NamedFolderWins) {
    TempFolder program;
    TempFolder named;
    SettingsFolderChoice choice = chooseSettingsFolder(named.path(), program.path());
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.folder, named.path());

    // The program folder is writable here, yet a bad name gives an error and an empty folder, not
    // a fall-back.
    SettingsFolderChoice missing = chooseSettingsFolder(named / "nowhere", program.path());
    EXPECT_TRUE(missing.folder.empty());
    EXPECT_EQ(missing.error, "There is no folder " + (named / "nowhere").string() + ".");

    writeBytes(named / "file", "x");
    EXPECT_FALSE(chooseSettingsFolder(named / "file", program.path()).error.empty());
}

}  // namespace
