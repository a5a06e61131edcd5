// The save's failures as Linux produces them: a full disk (a file size
// limit), a process killed midway, and the permissions and links a save keeps.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileSizeLimit.h"
#include "IniFile.h"
#include "SettingsSchema.h"
#include "TempFolder.h"

namespace {

std::size_t indexOf(const std::string& key) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].key == key) return i;
    throw std::out_of_range(key);
}

TEST(IniFileSave, ReplacesTheFileByANewOneAndKeepsItsPermissions) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", OldContent);
    std::filesystem::permissions(folder / "a.cfg", std::filesystem::perms(0640));
    struct stat before {};
    ASSERT_EQ(::stat((folder / "a.cfg").c_str(), &before), 0);

    IniFile file(folder / "a.cfg");
    file.setInteger("Zelk", "Hash", 128);
    file.setString("Zelk", "Ponder", "true");
    // Nothing reaches the disk before the save.
    EXPECT_EQ(readBytes(folder / "a.cfg"), OldContent);
    file.save();

    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "; my settings\r\n[Zelk]\r\nHash=128\r\nLogfile=old.log\r\nPonder=true\r\n[Other]\r\nX=1\r\n");
    struct stat after {};
    ASSERT_EQ(::stat((folder / "a.cfg").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the old file was rewritten in place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.cfg"});
}

TEST(IniFileSave, NewFileGetsTheUsualPermissions) {
    TempFolder folder;
    mode_t mask = ::umask(022);
    IniFile(folder / "new.cfg").writeInteger("Zelk", "Hash", 8);
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(::stat((folder / "new.cfg").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0644u);
}

TEST(IniFileSave, LinkedFileIsWrittenWhereTheLinkLeads) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    writeBytes(folder / "real" / "Zelk.cfg", "[Zelk]\r\nHash=8\r\n");
    std::filesystem::create_symlink("real/Zelk.cfg", folder / "Zelk.cfg");
    IniFile(folder / "Zelk.cfg").writeInteger("Zelk", "Hash", 16);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Zelk.cfg"));
    EXPECT_EQ(readBytes(folder / "real" / "Zelk.cfg"), "[Zelk]\r\nHash=16\r\n");
}

// A full disk: the new file cannot be written whole, so the old one stays as
// it was and no part of the new one is left behind.
TEST(IniFileSave, FailedWriteLeavesTheOldFile) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", OldContent);
    IniFile file(folder / "a.cfg");
    file.setString("Zelk", "WhitePawnFields", std::string(4000, '1'));
    try {
        FileSizeLimit limit(1000);
        file.save();
        FAIL() << "the save passed the size limit";
    } catch (const IniFileError& error) {
        std::string text = error.what();
        EXPECT_NE(text.find((folder / "a.cfg").string()), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(EFBIG)), std::string::npos) << text;
    }
    EXPECT_EQ(readBytes(folder / "a.cfg"), OldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.cfg"});
}

// The process dies in the middle of writing the new file: the old file is
// still whole, and what is left of the new one is no settings file.
TEST(IniFileSave, SaveKilledMidwayLeavesTheOldFile) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", OldContent);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            IniFile file(folder / "Zelk.cfg");
            file.setString("Zelk", "WhitePawnFields", std::string(4000, '1'));
            file.save();
        } catch (...) {}
        ::_exit(0);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent);
    EXPECT_EQ(IniFile(folder / "Zelk.cfg").readInteger("Zelk", "Hash", 0), 64);
    for (const std::string& name : namesIn(folder.path()))
        EXPECT_TRUE(name == "Zelk.cfg" || !name.ends_with(".cfg")) << name;
}

// Saving the seventeen values is one write of the whole file: when it fails,
// the file keeps every old value, not the first few new ones.
TEST(SettingsSchema, FailedSaveLeavesEveryOldValue) {
    TempFolder folder;
    const std::string old = "; hand-written\r\n[Zelk]\r\nHash=64\r\nWhitePawnFields=" + std::string(900, '7') + "\r\n";
    writeBytes(folder / "Zelk.cfg", old);
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Nullmove")].position = 7;
    {
        FileSizeLimit limit(old.size());
        EXPECT_THROW(writeSettingValues(file, values), IniFileError);
    }
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    writeSettingValues(file, values);
    std::string written = readBytes(folder / "Zelk.cfg");
    EXPECT_TRUE(written.starts_with("; hand-written\r\n[Zelk]\r\nHash=32\r\nWhitePawnFields=")) << written;
    EXPECT_NE(written.find("\r\nNullmove=7\r\n"), std::string::npos);
}

}  // namespace
