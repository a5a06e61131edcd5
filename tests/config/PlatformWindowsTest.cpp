// The editor core's Windows services: the single instance through a named
// mutex of the session, the settings folder (the program's own folder when a
// file can be made there, else %APPDATA%\Zelk), and folder and file names
// beyond ASCII.
#include <gtest/gtest.h>

#include <windows.h>

#include "IniFile.h"
#include "NamedSettings.h"
#include "PathText.h"
#include "SettingsFolder.h"
#include "SingleInstance.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

TEST(SingleInstanceWindows, TheLockIsAMutexOfTheUsersSession) {
    EXPECT_EQ(SingleInstance::lockName(InstanceName), "Local\\ZelkConfigInstance01");
}

// A lock of its own: the mutex is the session's, and the editor's window tests
// run the real tool, which holds the tool's lock, in the same Wine session.
TEST(SingleInstanceWindows, SecondHolderIsTurnedAwayUntilTheFirstEnds) {
    const std::string lock = "ZelkConfigInstanceHolderTest";
    {
        SingleInstance first(lock);
        ASSERT_EQ(first.state(), SingleInstance::State::Acquired);
        SingleInstance second(lock);
        EXPECT_EQ(second.state(), SingleInstance::State::HeldElsewhere);
        SingleInstance otherTool("SomeOtherToolLock001");
        EXPECT_EQ(otherTool.state(), SingleInstance::State::Acquired);
    }
    SingleInstance afterwards(lock);
    EXPECT_EQ(afterwards.state(), SingleInstance::State::Acquired);
}

// The mutex is the system's, not the object's: one made by any program under
// that name, as a running copy of the tool makes it, turns a start away.
TEST(SingleInstanceWindows, AMutexOfThatNameMadeElsewhereTurnsAStartAway) {
    HANDLE running = CreateMutexW(nullptr, FALSE, L"Local\\ZelkConfigInstanceTest");
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(SingleInstance("ZelkConfigInstanceTest").state(), SingleInstance::State::HeldElsewhere);
    CloseHandle(running);
    EXPECT_EQ(SingleInstance("ZelkConfigInstanceTest").state(), SingleInstance::State::Acquired);
}

TEST(SettingsFolderWindows, UserFolderIsZelkInTheRoamingApplicationData) {
    TempFolder folder;
    const fs::path appData = folder / pathFromText("Données Ω");
    {
        EnvironmentValue set("APPDATA", pathText(appData));
        EXPECT_EQ(userSettingsFolder(), appData / "Zelk");
    }
    // Without a usable APPDATA the system's known folder is used.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("relative")}) {
        EnvironmentValue unset("APPDATA", value);
        fs::path known = userSettingsFolder();
        EXPECT_TRUE(known.is_absolute()) << pathText(known);
        EXPECT_EQ(known.filename(), "Zelk");
    }
}

TEST(SettingsFolderWindows, WritableProgramFolderIsUsedEvenWithANameBeyondAscii) {
    TempFolder user;
    TempFolder root;
    const fs::path program = root / pathFromText("Programme Ζέλκ 象棋");
    fs::create_directory(program);
    EnvironmentValue appData("APPDATA", pathText(user.path()));
    EXPECT_TRUE(isWritableFolder(program));
    EXPECT_TRUE(fs::is_empty(program)) << "the probe was left behind";
    SettingsFolderChoice choice = chooseSettingsFolder(std::nullopt, program);
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.folder, program);
    EXPECT_FALSE(fs::exists(user / "Zelk"));
}

TEST(SettingsFolderWindows, UnwritableProgramFolderFallsBackToAppData) {
    TempFolder user;
    const fs::path appData = user / pathFromText("Roaming Ünïcode");
    EnvironmentValue set("APPDATA", pathText(appData));
    writeBytes(user / "not-a-folder", "x");
    for (const fs::path& program : {user / "not-a-folder", user / "missing"}) {
        SettingsFolderChoice choice = chooseSettingsFolder(std::nullopt, program);
        EXPECT_EQ(choice.error, "");
        EXPECT_EQ(choice.folder, appData / "Zelk");
        EXPECT_TRUE(fs::is_directory(appData / "Zelk"));
    }

    // A folder that cannot be made is reported, by its whole name.
    EnvironmentValue blocked("APPDATA", pathText(user / "not-a-folder"));
    SettingsFolderChoice failed = chooseSettingsFolder(std::nullopt, user / "missing");
    EXPECT_TRUE(failed.folder.empty());
    EXPECT_NE(failed.error.find(pathText(user / "not-a-folder" / "Zelk")), std::string::npos) << failed.error;
}

TEST(NamesBeyondAscii, SettingsFilesAreWrittenListedAndNamedWhole) {
    TempFolder root;
    const fs::path folder = root / pathFromText("Schach Шахматы");
    fs::create_directory(folder);
    const std::string name = "Größe Ω 象";
    IniFile(folder / pathFromText(name + ".cfg")).writeInteger("Zelk", "Hash", 64);
    IniFile(folder / "Zelk.cfg").writeInteger("Zelk", "Hash", 8);
    EXPECT_EQ(listNamedSettings(folder), (std::vector<std::string>{"Größe Ω 象", "Zelk"}));
    EXPECT_EQ(settingName(folder / pathFromText(name + ".cfg")), name);
    EXPECT_EQ(copySettingFile(folder / pathFromText(name + ".cfg"), folder / "Zelk.cfg"), "");
    EXPECT_EQ(IniFile(folder / "Zelk.cfg").readInteger("Zelk", "Hash", 0), 64);

    // A message names the file whole.
    try {
        IniFile(folder / pathFromText("fehlt Ö") / "Zelk.cfg").writeInteger("Zelk", "Hash", 1);
        FAIL() << "a save into a missing folder succeeded";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(pathText(folder / pathFromText("fehlt Ö"))), std::string::npos)
            << error.what();
    }
}

// File names differ only in case on Windows: "zelk.CFG" is the active file.
TEST(NamedSettingsWindows, CopyOntoItselfInAnotherCaseLeavesTheFile) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
    EXPECT_EQ(copySettingFile(folder / "zelk.CFG", folder / "Zelk.cfg"), "");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nHash=32\r\n");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zelk.cfg"});
}

}  // namespace
