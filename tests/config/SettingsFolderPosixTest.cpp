// The settings folder on Linux: the XDG rules for the user's folder, and the
// fall-back from a program folder no one may write into.
#include <gtest/gtest.h>

#include <optional>

#include "SettingsFolder.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

namespace {

TEST(SettingsFolder, UserFolderFollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> config;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/zelk"},        {std::nullopt, "/home/u", "/home/u/.config/zelk"},
        {"", "/home/u", "/home/u/.config/zelk"}, {"relative/cfg", "/home/u", "/home/u/.config/zelk"},
        {std::nullopt, std::nullopt, ""},        {std::nullopt, "not/absolute", ""},
    };
    for (const Case& c : cases) {
        EnvironmentValue config("XDG_CONFIG_HOME", c.config);
        EnvironmentValue home("HOME", c.home);
        EXPECT_EQ(userSettingsFolder().string(), c.expected)
            << "XDG_CONFIG_HOME=" << c.config.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST(SettingsFolder, WritableProgramFolderIsUsed) {
    TempFolder program;
    TempFolder user;
    EnvironmentValue config("XDG_CONFIG_HOME", user.path().string());
    SettingsFolderChoice choice = chooseSettingsFolder(std::nullopt, program.path());
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.folder, program.path());
    EXPECT_FALSE(std::filesystem::exists(user / "zelk"));
}

TEST(SettingsFolder, UnwritableProgramFolderFallsBackToTheUsersFolder) {
    TempFolder user;
    EnvironmentValue config("XDG_CONFIG_HOME", (user / "deeper" / "config").string());
    // A program folder no one may write into, as /usr/games is once installed.
    writeBytes(user / "not-a-folder", "x");
    for (const std::filesystem::path& program : {user / "not-a-folder", std::filesystem::path("/proc/self")}) {
        SettingsFolderChoice choice = chooseSettingsFolder(std::nullopt, program);
        EXPECT_EQ(choice.error, "");
        EXPECT_EQ(choice.folder, user / "deeper" / "config" / "zelk");
        EXPECT_TRUE(std::filesystem::is_directory(user / "deeper" / "config" / "zelk"));
    }

    // The package's folder is never worked in, even by a user who may write
    // there (root).
    for (const char* program : {"/usr/games", "/usr/local/games", "/opt/zelk/bin"}) {
        SettingsFolderChoice choice = chooseSettingsFolder(std::nullopt, program);
        EXPECT_EQ(choice.folder, user / "deeper" / "config" / "zelk") << program;
    }

    // A configuration folder that cannot be made is reported.
    EnvironmentValue blocked("XDG_CONFIG_HOME", (user / "not-a-folder").string());
    SettingsFolderChoice failed = chooseSettingsFolder(std::nullopt, "/proc/self");
    EXPECT_TRUE(failed.folder.empty());
    EXPECT_NE(failed.error.find((user / "not-a-folder" / "zelk").string()), std::string::npos) << failed.error;
}

TEST(SettingsFolder, PackageFoldersAreTheSystemsOwn) {
    for (const char* folder : {"/usr/games", "/usr", "/usr/games/", "/opt/zelk", "/bin", "/etc/zelk", "/usr/./games"})
        EXPECT_TRUE(isPackageFolder(folder)) << folder;
    for (const char* folder : {"/home/ann/zelk/build/bin", "/tmp/usr", "/usrlocal", "/work/opt", "/"})
        EXPECT_FALSE(isPackageFolder(folder)) << folder;
}

}  // namespace
