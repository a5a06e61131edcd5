// The editor session, which both faces drive: the same cases on Linux and,
// cross-built, under Wine.
#include <gtest/gtest.h>

#include <vector>

#include "EditorSession.h"
#include "FieldTable.h"
#include "PathText.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::size_t indexOf(const char* key) { return static_cast<std::size_t>(findSettingDef(key) - settingDefs().data()); }

// White Pawn's table as stored, with one square (a8) set to first.
std::string pawnTable(const std::string& first) {
    std::array<std::string, FieldCount> texts;
    for (int i = 0; i < FieldCount; ++i) texts[i] = std::to_string(defaultFieldValues(0)[i]);
    texts[mailboxIndex(0)] = first;
    return joinFieldTexts(texts);
}

TEST(EditorSession, ReadsAndWritesTheWorkingFileAndTheLogNameAsRead) {
    TempFolder folder;
    EditorSession session(folder.path());
    EXPECT_EQ(session.mainFile(), folder / "Zelk.cfg");
    EXPECT_EQ(session.workingFile(), session.mainFile());
    EXPECT_EQ(session.statusText(), "Working on setting: Zelk");

    // A missing file changes no value and writes nothing.
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Hash")].position = 77;
    EXPECT_FALSE(session.read(values, 0));
    EXPECT_EQ(values[indexOf("Hash")].position, 77);
    EXPECT_TRUE(namesIn(folder.path()).empty());
    EXPECT_EQ(session.table(), defaultFieldValues(0));

    writeBytes(folder / "Zelk.cfg",
               "[Zelk]\r\nHash=128\r\nLogfile=caf\xe9.log\r\nWhitePawnFields=" + pawnTable("-5") + "\r\n");
    EXPECT_FALSE(session.read(values, 0));
    EXPECT_EQ(values[indexOf("Hash")].position, 128);
    EXPECT_EQ(session.logName(), "caf\xe9.log");
    EXPECT_EQ(session.table()[mailboxIndex(0)], -5);
    EXPECT_EQ(session.tableSquares()[0], "-5");
    EXPECT_EQ(session.tableSquares()[63], std::to_string(defaultFieldValues(0)[98]));

    // An empty log name is written as the default, and the values say so.
    values[indexOf("Logfile")].text = "";
    EXPECT_FALSE(session.write(values));
    EXPECT_EQ(values[indexOf("Logfile")].text, DefaultLogFile);
    EXPECT_EQ(session.logName(), DefaultLogFile);
    EXPECT_NE(readBytes(folder / "Zelk.cfg").find("Logfile=Zelk.log\r\n"), std::string::npos);
}

TEST(EditorSession, FileThatCannotBeReadGivesOneErrorAndTheDefaultTable) {
    TempFolder folder;
    fs::create_directory(folder / "Zelk.cfg");
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    Report report = session.read(values, 3);
    EXPECT_EQ(report.kind, Report::Kind::Error);
    EXPECT_NE(report.text.find("Zelk.cfg"), std::string::npos) << report.text;
    EXPECT_EQ(session.table(), defaultFieldValues(3));
    // A write into it fails with a sentence too.
    EXPECT_EQ(session.write(values).kind, Report::Kind::Error);
}

TEST(EditorSession, FirstSaveMakesTheActiveFileThenNamesAreAsked) {
    TempFolder folder;
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    EXPECT_FALSE(session.saveNeedsName());
    EXPECT_FALSE(session.saveAs("", values));
    EXPECT_TRUE(fs::exists(folder / "Zelk.cfg"));
    EXPECT_TRUE(session.saveNeedsName());

    values[indexOf("Hash")].position = 256;
    EXPECT_FALSE(session.saveAs("fast", values));
    EXPECT_EQ(session.workingFile(), folder / "fast.cfg");
    EXPECT_EQ(session.statusText(), "Working on setting: fast");
    EXPECT_NE(readBytes(folder / "fast.cfg").find("Hash=256\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(folder / "Zelk.cfg").find("Hash=256"), std::string::npos);
    EXPECT_EQ(session.namedSettings(), (std::vector<std::string>{"fast", "Zelk"}));

    // Loading reads the named file; making it active copies it whole.
    EditorSession other(folder.path());
    std::vector<SettingValue> read = designSettingValues();
    EXPECT_FALSE(other.load("fast", read, 0));
    EXPECT_EQ(read[indexOf("Hash")].position, 256);
    EXPECT_FALSE(other.activate());
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), readBytes(folder / "fast.cfg"));
}

TEST(EditorSession, RefusedNamesWriteNothing) {
    const char* names[] = {"a/b", "a\\b", "..", "up..", "tab\there", "bell\x07"};
    for (const char* name : names) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", OldContent);
        EditorSession session(folder.path());
        std::vector<SettingValue> values = designSettingValues();
        Report report = session.saveAs(name, values);
        EXPECT_EQ(report.kind, Report::Kind::Warning) << name;
        EXPECT_EQ(report.text, std::string("\"") + name +
                                   "\" cannot be used as a setting name.\n"
                                   "A name may not contain \"/\", \"\\\", \"..\" or control characters.");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zelk.cfg"}) << name;
        EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent) << name;
        EXPECT_EQ(session.workingFile(), session.mainFile()) << name;
    }
}

TEST(EditorSession, ActivatingAndDeletingSettings) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", OldContent);
    writeBytes(folder / "slow.cfg", "[Zelk]\r\nHash=8\r\n");
    EditorSession session(folder.path());
    // The active file made active again stays as it is.
    EXPECT_FALSE(session.activate());
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent);

    EXPECT_FALSE(session.deleteSetting("slow"));
    EXPECT_FALSE(fs::exists(folder / "slow.cfg"));
    Report missing = session.deleteSetting("slow");
    EXPECT_EQ(missing.kind, Report::Kind::Error);
    EXPECT_NE(missing.text.find("\"slow\""), std::string::npos) << missing.text;
}

TEST(EditorSession, LogPathIsTheNameAfterTheFolderUnlessAbsolute) {
    TempFolder folder;
    EditorSession session(folder.path());
    const std::string base = pathText(folder.path()) + static_cast<char>(fs::path::preferred_separator);
#ifdef _WIN32
    const std::string absolute = "C:\\logs\\engine.log";
#else
    const std::string absolute = "/var/tmp/engine.log";
#endif
    struct Case {
        std::string name;
        std::string path;
    };
    const Case cases[] = {
        {"Zelk.log", base + "Zelk.log"},
        {"logs/engine.log", base + "logs/engine.log"},
        {"", base},
        {absolute, absolute},
    };
    for (const Case& c : cases) EXPECT_EQ(pathText(session.logPath(c.name)), c.path) << c.name;
}

TEST(EditorSession, ViewingAndDeletingTheLog) {
    TempFolder folder;
    EditorSession session(folder.path());
    std::vector<fs::path> opened;
    bool opens = true;
    session.openDocument = [&](const fs::path& file) {
        opened.push_back(file);
        return opens;
    };
    const std::string where = "<" + pathText(session.logPath("engine.log")) + ">";

    for (Report report : {session.viewLog("engine.log"), session.findLog("engine.log")}) {
        EXPECT_EQ(report.kind, Report::Kind::Information);
        EXPECT_EQ(report.text, "Log file not found.\r\n" + where);
    }
    EXPECT_TRUE(opened.empty());

    writeBytes(folder / "engine.log", "log\n");
    EXPECT_FALSE(session.viewLog("engine.log"));
    EXPECT_EQ(opened, std::vector<fs::path>{session.logPath("engine.log")});
    opens = false;
    Report failed = session.viewLog("engine.log");
    EXPECT_EQ(failed.kind, Report::Kind::Error);
    EXPECT_EQ(failed.text, "The log file could not be opened.\r\n" + where);

    EXPECT_EQ(session.deleteLogQuestion("engine.log"), "Delete log file?\r\n" + where);
    EXPECT_FALSE(session.findLog("engine.log"));
    EXPECT_FALSE(session.deleteLog("engine.log"));
    EXPECT_FALSE(fs::exists(folder / "engine.log"));
    EXPECT_EQ(session.deleteLog("engine.log").kind, Report::Kind::Error);
}

TEST(EditorSession, StoredTableKeepsTheTypedDigitsAndTheShownBorder) {
    TempFolder folder;
    // A border entry that is not zero, as a hand-edited file may hold.
    std::array<std::string, FieldCount> texts;
    for (int i = 0; i < FieldCount; ++i) texts[i] = std::to_string(defaultFieldValues(1)[i]);
    texts[0] = "9";
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nWhiteKnightFields=" + joinFieldTexts(texts) + "\r\n");
    EditorSession session(folder.path());
    EXPECT_FALSE(session.loadTable(1));
    SquareTexts squares = session.tableSquares();
    squares[0] = "007";
    squares[63] = "-32768";
    EXPECT_FALSE(session.storeTable(1, squares));
    texts[mailboxIndex(0)] = "007";
    texts[mailboxIndex(63)] = "-32768";
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nWhiteKnightFields=" + joinFieldTexts(texts) + "\r\n");
    EXPECT_EQ(session.table()[mailboxIndex(0)], 7);
    EXPECT_EQ(session.table()[0], 9);
}

TEST(EditorSession, RefusedSquareStoresNothing) {
    for (const char* bad : {"", "-", "5-", "1a", " 4", "40000", "-32769"}) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", OldContent);
        EditorSession session(folder.path());
        SquareTexts squares = session.tableSquares();
        squares[0] = "5";
        squares[50] = bad;
        Report report = session.storeTable(0, squares);
        EXPECT_EQ(report.kind, Report::Kind::Error) << bad;
        EXPECT_EQ(report.text, "There is a not allowed field value!") << bad;
        EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent) << bad;
        EXPECT_EQ(session.table(), defaultFieldValues(0)) << bad;
    }
}

TEST(EditorSession, DamagedTableShowsItsDefaultsAndSaysWhere) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nBlackRookFields=1,2,x\r\n");
    EditorSession session(folder.path());
    Report report = session.loadTable(10);
    EXPECT_EQ(report.kind, Report::Kind::Error);
    EXPECT_EQ(report.text, "The table \"Black Rook\" (BlackRookFields) in " + pathText(folder / "Zelk.cfg") +
                               " is damaged: 'x' is not a valid integer value.\n"
                               "The grid shows the table's default values; \"Set field values\" stores them.");
    EXPECT_EQ(session.table(), defaultFieldValues(10));
}

}  // namespace
