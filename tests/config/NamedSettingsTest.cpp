/*
 * Checks the functions behind named settings on real files in a temporary folder, without a
 * window. A setting is a .cfg file known by its name without that ending, and the tests cover
 * turning paths into names, listing a folder, judging names a user may type, and copying one
 * setting over another. The copy reports by string: empty for success, otherwise a message.
 */
#include <gtest/gtest.h>

#include "NamedSettings.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(NamedSettings, NameAndStatusTextOfASettingsFile) {
    struct Case {
        const char* file;
        const char* name;
    };
    // Only the final .cfg goes: best.2.cfg keeps its inner dot, and notes, having no such ending,
    // stays whole.
    const Case cases[] = {
        {"/opt/zelk/Zelk.cfg", "Zelk"},       {"/opt/zelk/fast.cfg", "fast"}, {"/opt/zelk/best.2.cfg", "best.2"},
        {"/opt/zelk/.hidden.cfg", ".hidden"}, {"/opt/zelk/notes", "notes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingName(c.file), c.name);
        EXPECT_EQ(workingSettingStatus(c.file), std::string("Working on setting: ") + c.name);
    }
}

TEST(NamedSettings, ListsSettingsFilesAlphabeticallyIgnoringCase) {
    TempFolder folder;
    for (const char* name : {"fast.cfg", "Zelk.cfg", "alpha.cfg", "Beta.cfg", "best.2.cfg", ".hidden.cfg", ".cfg",
                             "notes.txt", "UPPER.CFG", "cfg", "trailing.cfg.bak"})
        writeBytes(folder / name, "[Zelk]\r\n");
    // A folder with the right ending is still no setting.
    fs::create_directory(folder / "folder.cfg");

    // With case ignored best.2 precedes Beta, as s comes before t; plain byte order would put Beta
    // and Zelk ahead of alpha.
    std::vector<std::string> expected = {".hidden", "alpha", "best.2", "Beta", "fast", "Zelk"};
    EXPECT_EQ(listNamedSettings(folder.path()), expected);
}

TEST(NamedSettings, MissingFolderListsNothing) {
    TempFolder folder;
    EXPECT_TRUE(listNamedSettings(folder / "nowhere").empty());
}

TEST(NamedSettings, NamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* name : {"fast", "best.2", "my setting", "Zelk", ".hidden", "über", "a-b_c"})
        EXPECT_TRUE(isAllowedSettingName(name)) << name;
    // Two dots in a row are refused even inside a name, as in x..y, while the single dot of best.2
    // is allowed; control characters are refused too.
    for (const char* name :
         {"", "..", "../fast", "a/b", "/tmp/x", "a\\b", "..\\up", "x..y", "line\nbreak", "tab\tname", "bell\a"})
        EXPECT_FALSE(isAllowedSettingName(name)) << name;
}

TEST(NamedSettings, CopyReplacesTheWholeActiveFile) {
    TempFolder folder;
    writeBytes(folder / "fast.cfg", "[Zelk]\r\nHash=64\r\nWhitePawnFields=1,2\r\n");
    // Nullmove and BlackPawnFields are missing from fast.cfg, so they would survive a merge but
    // not a replacement.
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\nNullmove=3\r\nBlackPawnFields=9\r\n");
    EXPECT_EQ(copySettingFile(folder / "fast.cfg", folder / "Zelk.cfg"), "");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nHash=64\r\nWhitePawnFields=1,2\r\n");

    fs::remove(folder / "Zelk.cfg");
    EXPECT_EQ(copySettingFile(folder / "fast.cfg", folder / "Zelk.cfg"), "");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), readBytes(folder / "fast.cfg"));
}

TEST(NamedSettings, FailedCopyIsReportedAndChangesNothing) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
    std::string missing = copySettingFile(folder / "gone.cfg", folder / "Zelk.cfg");
    EXPECT_NE(missing.find("gone.cfg"), std::string::npos) << missing;
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nHash=32\r\n");

    // A folder in the target's place makes the copy fail, and the folder must remain.
    fs::create_directory(folder / "busy.cfg");
    EXPECT_NE(copySettingFile(folder / "Zelk.cfg", folder / "busy.cfg"), "");
    EXPECT_TRUE(fs::is_directory(folder / "busy.cfg"));
}

}  // namespace
