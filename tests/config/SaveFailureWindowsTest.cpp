// The save's failures as Windows produces them. A failed replace: another
// program holds the file open without letting it be replaced. A failed write:
// the disk is full; under Wine that is a file size limit on the process, which
// ctest sets for the cases named "UnderAFileSizeLimit" alone (they are left out
// of the ordinary run, and pass there without checking anything only when no
// limit was set, which the run with the limit then checks).
#include <gtest/gtest.h>

#include <cstdlib>

#include <windows.h>

#include "IniFile.h"
#include "SettingsSchema.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Holds a file open the way an editor that locks it does: others may read it,
// but neither write nor delete nor replace it.
class LockedFile {
public:
    explicit LockedFile(const fs::path& file)
        : handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr)) {}
    ~LockedFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    bool held() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

std::size_t indexOf(const std::string& key) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].key == key) return i;
    throw std::out_of_range(key);
}

TEST(IniFileSaveWindows, ReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", OldContent);
    IniFile file(folder / "a.cfg");
    file.setInteger("Zelk", "Hash", 128);
    EXPECT_EQ(readBytes(folder / "a.cfg"), OldContent);
    file.save();
    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "; my settings\r\n[Zelk]\r\nHash=128\r\nLogfile=old.log\r\n[Other]\r\nX=1\r\n");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.cfg"});
}

TEST(IniFileSaveWindows, FailedReplaceLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", OldContent);
    IniFile file(folder / "Zelk.cfg");
    file.setInteger("Zelk", "Hash", 8);
    {
        LockedFile locked(folder / "Zelk.cfg");
        ASSERT_TRUE(locked.held());
        try {
            file.save();
            FAIL() << "a file held open was replaced";
        } catch (const IniFileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Unable to write to " + (folder / "Zelk.cfg").string() + ": ", 0),
                      0u)
                << error.what();
        }
    }
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zelk.cfg"});
    // Once the other program lets go, the same save goes through.
    file.save();
    EXPECT_EQ(IniFile(folder / "Zelk.cfg").readInteger("Zelk", "Hash", 0), 8);
}

TEST(SettingsSchemaWindows, FailedSaveLeavesEveryOldValue) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", OldContent);
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Nullmove")].position = 7;
    {
        LockedFile locked(folder / "Zelk.cfg");
        ASSERT_TRUE(locked.held());
        EXPECT_THROW(writeSettingValues(file, values), IniFileError);
    }
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zelk.cfg"});
}

// A full disk: the new file cannot be written whole, so the old one stays as
// it was and no part of the new one is left behind.
TEST(IniFileSaveWindows, FailedWriteLeavesTheOldFileUnderAFileSizeLimit) {
    const char* limit = std::getenv("ZELK_TEST_FILE_SIZE_LIMIT");
    if (!limit) GTEST_SKIP() << "run by ctest under a file size limit";
    TempFolder folder;
    writeBytes(folder / "a.cfg", OldContent);
    IniFile file(folder / "a.cfg");
    file.setString("Zelk", "WhitePawnFields", std::string(4 * std::atoi(limit), '1'));
    try {
        file.save();
        FAIL() << "the save passed the size limit";
    } catch (const IniFileError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Unable to write to " + (folder / "a.cfg").string() + ": ", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(readBytes(folder / "a.cfg"), OldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.cfg"});
}

}  // namespace
