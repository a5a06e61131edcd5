// Named settings on a Linux file system: links, and names that differ only in
// case, which are different files here.
#include <gtest/gtest.h>

#include "NamedSettings.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(NamedSettings, LinksToFilesAreListedAndDanglingOnesAreNot) {
    TempFolder folder;
    for (const char* name : {"fast.cfg", "Zelk.cfg"}) writeBytes(folder / name, "[Zelk]\r\n");
    fs::create_symlink(folder / "fast.cfg", folder / "link.cfg");
    // Nothing named gone is ever created, so this link has no target and must be left out.
    fs::create_symlink(folder / "gone", folder / "dangling.cfg");
    std::vector<std::string> expected = {"fast", "link", "Zelk"};
    EXPECT_EQ(listNamedSettings(folder.path()), expected);
}

TEST(NamedSettings, NamesThatDifferOnlyInCaseKeepAFixedOrder) {
    TempFolder folder;
    for (const char* name : {"fast.cfg", "Fast.cfg", "FAST.cfg"}) writeBytes(folder / name, "");
    // Ignoring case these three tie, so the order has to come from the exact characters: F (70)
    // sorts before f (102), and A before a.
    std::vector<std::string> expected = {"FAST", "Fast", "fast"};
    EXPECT_EQ(listNamedSettings(folder.path()), expected);
}

TEST(NamedSettings, CopyOntoItselfLeavesTheFile) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
    fs::create_symlink(folder / "Zelk.cfg", folder / "alias.cfg");
    // Both paths lead to one file. A copy that emptied its target before reading would lose the
    // contents, yet the empty result must mean success.
    EXPECT_EQ(copySettingFile(folder / "alias.cfg", folder / "Zelk.cfg"), "");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nHash=32\r\n");
}

}  // namespace
