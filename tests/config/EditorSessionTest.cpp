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

// Drives an editor session against real files in a temporary folder and compares its reports,
// questions, status line and table, and the bytes left on disk, with exact expected text. A
// setting's values travel in a vector that a read fills and a write saves, while the session
// itself keeps the working file, the log name and the table last loaded. A report that converts to
// false means there is nothing to tell the user, so most successful steps are checked with
// EXPECT_FALSE. The order of steps matters within a test, because reading, loading and saving
// change which file is the working one and what counts as edited. Values are addressed by key
// through the position in settingDefs, so designSettingValues must keep the same order.
std::size_t indexOf(const char* key) { return static_cast<std::size_t>(findSettingDef(key) - settingDefs().data()); }

// White Pawn's table as stored, with one square (a8) set to first.
std::string pawnTable(const std::string& first) {
    // Only one entry differs from the defaults, so two results made with different arguments
    // differ in that entry alone and a search for the whole text tells which table a file holds.
    // The argument goes in as text, without being parsed.
    std::array<std::string, FieldCount> texts;
    for (int i = 0; i < FieldCount; ++i) texts[i] = std::to_string(defaultFieldValues(0)[i]);
    texts[mailboxIndex(0)] = first;
    return joinFieldTexts(texts);
}

// The steps build on each other: first an empty folder, then a file with three keys, then a write
// of the values that were read.
TEST(EditorSession, ReadsAndWritesTheWorkingFileAndTheLogNameAsRead) {
    TempFolder folder;
    EditorSession session(folder.path());
    EXPECT_EQ(session.mainFile(), folder / "Zelk.cfg");
    EXPECT_EQ(session.workingFile(), session.mainFile());
    EXPECT_EQ(session.statusText(), "Working on setting: Zelk");

    // A missing file changes no value and writes nothing.
    std::vector<SettingValue> values = designSettingValues();
    // 77 marks the value, so that a read which put a default in its place would show.
    values[indexOf("Hash")].position = 77;
    EXPECT_FALSE(session.read(values, 0));
    EXPECT_EQ(values[indexOf("Hash")].position, 77);
    EXPECT_TRUE(namesIn(folder.path()).empty());
    EXPECT_EQ(session.table(), defaultFieldValues(0));

    // The byte E9 alone is not valid UTF-8, so this name comes back intact only if the bytes are
    // carried through without conversion.
    writeBytes(folder / "Zelk.cfg",
               "[Zelk]\r\nHash=128\r\nLogfile=caf\xe9.log\r\nWhitePawnFields=" + pawnTable("-5") + "\r\n");
    EXPECT_FALSE(session.read(values, 0));
    EXPECT_EQ(values[indexOf("Hash")].position, 128);
    EXPECT_EQ(session.logName(), "caf\xe9.log");
    EXPECT_EQ(session.table()[mailboxIndex(0)], -5);
    EXPECT_EQ(session.tableSquares()[0], "-5");
    // The grid counts 64 squares from a8, the mailbox has a border around them: the last square,
    // 63, is h1 and sits at mailbox entry 98.
    EXPECT_EQ(session.tableSquares()[63], std::to_string(defaultFieldValues(0)[98]));

    // An empty log name is written as the default, and the values say so.
    values[indexOf("Logfile")].text = "";
    // The write changes the values passed in as well as the file, so the caller's fields can show
    // the default name it chose.
    EXPECT_FALSE(session.write(values));
    EXPECT_EQ(values[indexOf("Logfile")].text, DefaultLogFile);
    EXPECT_EQ(session.logName(), DefaultLogFile);
    EXPECT_NE(readBytes(folder / "Zelk.cfg").find("Logfile=Zelk.log\r\n"), std::string::npos);
}

// A folder with the file's name exists but cannot be read or written as a file, and this holds
// whatever rights the test runs with.
TEST(EditorSession, FileThatCannotBeReadGivesOneErrorAndTheDefaultTable) {
    TempFolder folder;
    fs::create_directory(folder / "Zelk.cfg");
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    // Table 3 is asked for instead of 0, so the check of the defaults below also shows that a
    // failed read still switches to the requested table.
    Report report = session.read(values, 3);
    EXPECT_EQ(report.kind, Report::Kind::Error);
    EXPECT_NE(report.text.find("Zelk.cfg"), std::string::npos) << report.text;
    EXPECT_EQ(session.table(), defaultFieldValues(3));
    // A write into it fails with a sentence too.
    EXPECT_EQ(session.write(values).kind, Report::Kind::Error);
}

// An empty name stands for the active file. It is accepted while Zelk.cfg does not exist; once it
// does, saveNeedsName turns true and the next save goes to a named file.
TEST(EditorSession, FirstSaveMakesTheActiveFileThenNamesAreAsked) {
    TempFolder folder;
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    EXPECT_FALSE(session.saveNeedsName());
    EXPECT_FALSE(session.saveAs("", values));
    EXPECT_TRUE(fs::exists(folder / "Zelk.cfg"));
    EXPECT_TRUE(session.saveNeedsName());

    EXPECT_EQ(session.statusText(), "Saved Zelk.cfg, the file the engine reads");
    values[indexOf("Hash")].position = 256;
    EXPECT_FALSE(session.settingExists("fast"));
    EXPECT_FALSE(session.saveAs("fast", values));
    EXPECT_TRUE(session.settingExists("fast"));
    EXPECT_EQ(session.overwriteQuestion("fast"),
              "The setting \"fast\" exists already.\nReplace it?\r\n<" + pathText(folder / "fast.cfg") + ">");
    // Saving under a name also moves the work there: later writes go to fast.cfg, while Zelk.cfg
    // keeps its old hash size until activate is called.
    EXPECT_EQ(session.workingFile(), folder / "fast.cfg");
    EXPECT_EQ(session.statusText(), "Saved fast.cfg (not the engine's)");
    EXPECT_NE(readBytes(folder / "fast.cfg").find("Hash=256\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(folder / "Zelk.cfg").find("Hash=256"), std::string::npos);
    // The list ignores case when sorting. By byte value "Zelk" would come first, since Z is 90 and
    // f is 102.
    EXPECT_EQ(session.namedSettings(), (std::vector<std::string>{"fast", "Zelk"}));

    // Loading reads the named file; making it active copies it whole.
    EditorSession other(folder.path());
    // A second session with fresh values shows that the 256 comes from the file and not from
    // memory.
    std::vector<SettingValue> read = designSettingValues();
    EXPECT_FALSE(other.load("fast", read, 0));
    EXPECT_EQ(other.statusText(), "Working on setting: fast");
    EXPECT_EQ(read[indexOf("Hash")].position, 256);
    Report activated = other.activate();
    EXPECT_EQ(activated.kind, Report::Kind::Information);
    EXPECT_EQ(activated.text, "The setting \"fast\" is active now: " + pathText(folder / "Zelk.cfg") +
                                  " holds what fast.cfg holds, and the engine reads it.");
    // The comparison is of whole files, so activating must copy every byte and not just the values
    // the editor knows.
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), readBytes(folder / "fast.cfg"));
}

TEST(EditorSession, RefusedNamesSayWhyAndWriteNothing) {
    struct Case {
        const char* name;
        const char* why;
    };
    // Several rows fix the order of the checks. "up.." also ends in a dot but is refused for its
    // two dots, and "nul " is refused for its trailing blank before the device name is considered.
    // Offending characters are named once each, in the order they appear, so a/b\c/d gives the
    // slash and then the backslash. A device name counts in either case and also before a dot, as
    // in Lpt1.best.
    const Case cases[] = {
        {"x:y", "it contains \":\""},
        {"what?", "it contains \"?\""},
        {"a/b\\c/d", "it contains \"/\" and \"\\\""},
        {"<*>|\"", "it contains \"<\", \"*\", \">\", \"|\" and \"\"\""},
        {"up..", "it contains \"..\""},
        {"tab\there", "it contains control characters"},
        {"bell\x07", "it contains control characters"},
        {"con", "Windows keeps the name CON for a device"},
        {"Lpt1.best", "Windows keeps the name LPT1 for a device"},
        {"nul ", "Windows drops a dot or a blank at the end of a file name"},
        {"trailing.", "Windows drops a dot or a blank at the end of a file name"},
    };
    // Each name gets a folder of its own, so a file written for one refused name cannot hide in
    // the listing of the next.
    for (const Case& c : cases) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", OldContent);
        EditorSession session(folder.path());
        std::vector<SettingValue> values = designSettingValues();
        Report report = session.saveAs(c.name, values);
        EXPECT_EQ(report.kind, Report::Kind::Warning) << c.name;
        EXPECT_EQ(report.text, std::string("\"") + c.name + "\" cannot be used as a setting name: " + c.why +
                                   ".\nA name may not contain / \\ : * ? \" < > |, control characters or \"..\".");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zelk.cfg"}) << c.name;
        EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent) << c.name;
        EXPECT_EQ(session.workingFile(), session.mainFile()) << c.name;
        EXPECT_EQ(session.statusText(), "Working on setting: Zelk") << c.name;
    }
    EditorSession session(".");
    // These come close to the refused names: a device name with more letters or digits after it, a
    // dot inside or in front, a blank in the middle. The literal is split after \xbc because the
    // following b and e are hexadecimal digits and would be read as part of the escape.
    for (const char* name : {"fast", "my setting",
                             "\xc3\xbc"
                             "ber",
                             "con2", "console", "best.2", ".hidden"})
        EXPECT_FALSE(session.checkSettingName(name)) << name;
}

TEST(EditorSession, AnotherNameCarriesTheWorkingFilesTables) {
    TempFolder folder;
    // The second key is in lower case on purpose. Its table must be found all the same and be
    // saved under the spelling BlackRookFields.
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=64\r\nWhitePawnFields=" + pawnTable("11") +
                                        "\r\nblackrookfields=" + pawnTable("12") + "\r\n");
    // This table must disappear when old.cfg is overwritten; the tables come from the working file
    // and not from the file being replaced.
    writeBytes(folder / "old.cfg", "[Zelk]\r\nWhitePawnFields=" + pawnTable("99") + "\r\n");
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    EXPECT_FALSE(session.read(values, 0));
    // One name is new and the other exists already, and both must end with the same content.
    for (const char* name : {"fresh", "old"}) {
        // The previous round left its own name as the working file, so Zelk is loaded again to
        // make its tables the source. That also sets Hash back to 64, which is why 16 is entered
        // afterwards.
        EXPECT_FALSE(session.load("Zelk", values, 0));
        values[indexOf("Hash")].position = 16;
        EXPECT_FALSE(session.saveAs(name, values));
        const std::string saved = readBytes(folder / (std::string(name) + ".cfg"));
        EXPECT_NE(saved.find("WhitePawnFields=" + pawnTable("11") + "\r\n"), std::string::npos) << name;
        EXPECT_NE(saved.find("BlackRookFields=" + pawnTable("12") + "\r\n"), std::string::npos) << name;
        EXPECT_EQ(saved.find(pawnTable("99")), std::string::npos) << name;
        EXPECT_NE(saved.find("Hash=16\r\n"), std::string::npos) << name;
    }
    // Set setting then gives the engine the tables it had.
    EXPECT_EQ(session.activate().kind, Report::Kind::Information);
    // The working file is old.cfg after the last round, so this checks the tables after the way
    // from Zelk.cfg to old.cfg and back.
    EXPECT_NE(readBytes(folder / "Zelk.cfg").find("WhitePawnFields=" + pawnTable("11")), std::string::npos);
}

TEST(EditorSession, LogNamesTheEngineWouldCutAreRefused) {
    struct Case {
        std::string name;
        const char* why;  // nothing when the name is taken
    };
    // The limit is tested on both sides: 240 characters are taken, 241 are refused. For a=b.log
    // the engine would read b.log. Blanks around a name do not count, so the padded name passes
    // while a blank inside is refused.
    const Case cases[] = {
        {"my log.txt", "the engine ends a log name at a blank"},
        {"C:\\Program Files\\x.log", "the engine ends a log name at a blank"},
        {"a=b.log", "the engine reads a log name only after its last \"=\""},
        {std::string(241, 'x'), "the engine reads only the first 240 characters of a log name"},
        {std::string(240, 'x'), nullptr},
        {"  padded.log  ", nullptr},
        {"logs/engine.log", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", OldContent);
        EditorSession session(folder.path());
        std::vector<SettingValue> values = designSettingValues();
        values[indexOf("Logfile")].text = c.name;
        Report report = session.write(values);
        if (!c.why) {
            EXPECT_FALSE(report) << c.name << ": " << report.text;
            continue;
        }
        EXPECT_EQ(report.kind, Report::Kind::Warning) << c.name;
        EXPECT_EQ(report.text, "The log file name \"" + c.name + "\" cannot be used: " + c.why +
                                   ", so it would write its log to another file.\nNothing was saved.");
        EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent) << c.name;
        // Saving under another name must apply the same check before it creates the file.
        EXPECT_EQ(session.saveAs("other", values).kind, Report::Kind::Warning) << c.name;
        EXPECT_FALSE(fs::exists(folder / "other.cfg")) << c.name;
    }
}

// The session compares with what it last read or wrote, so a successful write makes the current
// values the new basis.
TEST(EditorSession, EditsAreToldFromWhatWasReadOrSaved) {
    TempFolder folder;
    EditorSession session(folder.path());
    std::vector<SettingValue> values = designSettingValues();
    EXPECT_FALSE(session.read(values, 0));
    EXPECT_FALSE(session.valuesEdited(values));
    for (const char* key : {"Nullmove", "Logging", "Logfile"}) {
        // All three members are changed at once, so the loop need not know which of them a setting
        // uses.
        std::vector<SettingValue> edited = values;
        edited[indexOf(key)].position += 1;
        edited[indexOf(key)].checked = !edited[indexOf(key)].checked;
        edited[indexOf(key)].text += "x";
        EXPECT_TRUE(session.valuesEdited(edited)) << key;
    }
    values[indexOf("Hash")].position = 64;
    EXPECT_TRUE(session.valuesEdited(values));
    EXPECT_FALSE(session.write(values));
    EXPECT_FALSE(session.valuesEdited(values));
    EXPECT_EQ(session.unsavedQuestion(),
              "The setting \"Zelk\" has changes that are not saved.\nSave them before they are lost?");

    SquareTexts squares = session.tableSquares();
    EXPECT_FALSE(session.tableEdited(squares));
    // Tables are compared by number and not by text. The zero in front works only while this
    // default is not negative, because a digit before a minus sign is no number.
    squares[9] = "0" + squares[9];  // the same value, typed with a leading zero
    EXPECT_FALSE(session.tableEdited(squares));
    // An empty field and a lone minus are not numbers, yet they count as edits, so the user is
    // asked about them instead of losing them silently.
    for (const char* typed : {"1", "", "-"}) {
        SquareTexts edited = squares;
        edited[9] = typed;
        EXPECT_TRUE(session.tableEdited(edited)) << typed;
    }
    EXPECT_EQ(session.unstoredTableQuestion(2),
              "The table \"White Bishop\" has changes that are not stored.\nStore them before they are lost?");
}

// Values and table are saved separately, and a part that was not edited must stay out of the file.
TEST(EditorSession, SavingEditsWritesWhatChangedOnly) {
    struct Case {
        bool value;
        bool square;
        bool refusedSquare;
        const char* expectHash;   // in the file after the save
        const char* expectTable;  // the first square of the stored table, or nothing
    };
    // The file starts with Hash=32 and no table. With only the value edited, it ends with 64 and
    // still no table; with only the square edited, 32 stays and the table begins with -4.
    const Case cases[] = {
        {true, false, false, "64", nullptr},
        {false, true, false, "32", "-4"},
        {true, true, false, "64", "-4"},
        // A refused square stops the save before the values are written.
        {true, true, true, "32", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
        EditorSession session(folder.path());
        std::vector<SettingValue> values = designSettingValues();
        // Stops the test here if the read fails, since every later check compares with the values
        // and table it sets.
        ASSERT_FALSE(session.read(values, 0));
        SquareTexts squares = session.tableSquares();
        EXPECT_FALSE(session.hasUnsavedEdits(values, squares));
        if (c.value) values[indexOf("Hash")].position = 64;
        if (c.square) squares[0] = c.refusedSquare ? "4-" : "-4";
        EXPECT_TRUE(session.hasUnsavedEdits(values, squares));
        Report report = session.saveEdits(values, 0, squares);
        EXPECT_EQ(static_cast<bool>(report), c.refusedSquare) << report.text;
        const std::string saved = readBytes(folder / "Zelk.cfg");
        EXPECT_NE(saved.find(std::string("Hash=") + c.expectHash + "\r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("WhitePawnFields=") != std::string::npos, c.expectTable != nullptr) << saved;
        if (c.expectTable)
            EXPECT_NE(saved.find("WhitePawnFields=" + pawnTable(c.expectTable)), std::string::npos) << saved;
        // After a refused save both edits must still count as unsaved, including the valid hash
        // size, or the user would not be asked again before losing them.
        EXPECT_EQ(session.hasUnsavedEdits(values, squares), c.refusedSquare);
    }
}

// Two files are protected for different reasons: the one the engine reads, and the one being
// edited. Loading fast makes them different files, so each reason can be tested by itself.
TEST(EditorSession, ActivatingAndDeletingSettings) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", OldContent);
    writeBytes(folder / "slow.cfg", "[Zelk]\r\nHash=8\r\n");
    writeBytes(folder / "fast.cfg", "[Zelk]\r\nHash=512\r\n");
    EditorSession session(folder.path());
    // The active file made active again stays as it is, and the user is told.
    Report again = session.activate();
    EXPECT_EQ(again.kind, Report::Kind::Information);
    EXPECT_EQ(again.text, "Zelk.cfg is the active setting already: the engine reads it.");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), OldContent);

    std::vector<SettingValue> values = designSettingValues();
    EXPECT_FALSE(session.load("fast", values, 0));
    EXPECT_TRUE(session.canDelete("slow"));
    EXPECT_EQ(session.deleteSettingQuestion("slow"),
              "Delete the setting \"slow\"?\r\n<" + pathText(folder / "slow.cfg") + ">");
    EXPECT_FALSE(session.deleteSetting("slow"));
    EXPECT_FALSE(fs::exists(folder / "slow.cfg"));
    // Deleting a second time finds no file, which is an error, while a protected file below gives
    // only a warning.
    Report missing = session.deleteSetting("slow");
    EXPECT_EQ(missing.kind, Report::Kind::Error);
    EXPECT_NE(missing.text.find("\"slow\""), std::string::npos) << missing.text;

    // The file the engine reads and the one being edited stay.
    struct Kept {
        const char* name;
        const char* why;
    };
    // The refusal comes from deleteSetting itself as well as from canDelete, so a caller that does
    // not ask first still cannot remove these files.
    for (const Kept& kept : {Kept{"Zelk", "Zelk.cfg is the file the engine reads; it is not deleted."},
                             Kept{"fast", "The setting \"fast\" is the one being edited; it is not deleted."}}) {
        EXPECT_FALSE(session.canDelete(kept.name)) << kept.name;
        Report refused = session.deleteSetting(kept.name);
        EXPECT_EQ(refused.kind, Report::Kind::Warning);
        EXPECT_EQ(refused.text, kept.why);
    }
    EXPECT_TRUE(fs::exists(folder / "Zelk.cfg"));
    EXPECT_TRUE(fs::exists(folder / "fast.cfg"));
}

// The results are compared as text, so the separator after the folder and the slashes inside the
// name matter.
TEST(EditorSession, LogPathIsTheNameAfterTheFolderUnlessAbsolute) {
    TempFolder folder;
    EditorSession session(folder.path());
    // On Windows the separator is a wide character, hence the cast before it joins a narrow
    // string.
    const std::string base = pathText(folder.path()) + static_cast<char>(fs::path::preferred_separator);
#ifdef _WIN32
    // Windows counts a path as absolute only with a root name such as a drive, so each platform
    // needs its own example.
    const std::string absolute = "C:\\logs\\engine.log";
#else
    const std::string absolute = "/var/tmp/engine.log";
#endif
    struct Case {
        std::string name;
        std::string path;
    };
    // An empty name gives the folder with its separator at the end, and an absolute name replaces
    // the folder altogether.
    const Case cases[] = {
        {"Zelk.log", base + "Zelk.log"},
        {"logs/engine.log", base + "logs/engine.log"},
        {"", base},
        {"  padded.log  ", base + "padded.log"},
        {absolute, absolute},
    };
    for (const Case& c : cases) EXPECT_EQ(pathText(session.logPath(c.name)), c.path) << c.name;
}

TEST(EditorSession, ViewingAndDeletingTheLog) {
    TempFolder folder;
    EditorSession session(folder.path());
    std::vector<fs::path> opened;
    bool opens = true;
    // Stands in for the system's way of opening a document: it records the path and returns
    // whatever opens holds. Both variables are captured by reference, so changing opens later
    // makes the next call fail.
    session.openDocument = [&](const fs::path& file) {
        opened.push_back(file);
        return opens;
    };
    const std::string where = "<" + pathText(session.logPath("engine.log")) + ">";

    // Both calls run before the loop starts. Neither may reach openDocument, which the empty list
    // below confirms.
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
    // findLog has nothing to report once the file exists, so its answer can decide whether to go
    // on to the delete question.
    EXPECT_FALSE(session.findLog("engine.log"));
    EXPECT_FALSE(session.deleteLog("engine.log"));
    EXPECT_FALSE(fs::exists(folder / "engine.log"));
    // A log that is gone is an error when deleting, though only information when viewing.
    EXPECT_EQ(session.deleteLog("engine.log").kind, Report::Kind::Error);
}

// The grid shows 64 squares, so the border entries and the exact digits typed have to be kept by
// the session from load to store.
TEST(EditorSession, StoredTableKeepsTheTypedDigitsAndTheShownBorder) {
    TempFolder folder;
    // A border entry that is not zero, as a hand-edited file may hold.
    std::array<std::string, FieldCount> texts;
    for (int i = 0; i < FieldCount; ++i) texts[i] = std::to_string(defaultFieldValues(1)[i]);
    texts[0] = "9";
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nWhiteKnightFields=" + joinFieldTexts(texts) + "\r\n");
    EditorSession session(folder.path());
    // The load must come before the store, because it brings in the 9 from the file's border
    // entry; the squares passed to storeTable do not contain it.
    EXPECT_FALSE(session.loadTable(1));
    SquareTexts squares = session.tableSquares();
    squares[0] = "007";
    // The lowest value a 16-bit entry can hold, which must still be accepted.
    squares[63] = "-32768";
    EXPECT_FALSE(session.storeTable(1, squares));
    EXPECT_EQ(session.statusText(), "Saved Zelk.cfg, the file the engine reads");
    texts[mailboxIndex(0)] = "007";
    texts[mailboxIndex(63)] = "-32768";
    // The whole file is compared, so storing one table may not add any other key.
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nWhiteKnightFields=" + joinFieldTexts(texts) + "\r\n");
    EXPECT_EQ(session.table()[mailboxIndex(0)], 7);
    EXPECT_EQ(session.table()[0], 9);
}

TEST(EditorSession, RefusedSquareStoresNothing) {
    // The last two lie just outside what 16 bits hold or well beyond it: the range ends at -32768
    // and 32767. A leading blank is refused too, not trimmed.
    for (const char* bad : {"", "-", "5-", "1a", " 4", "40000", "-32769"}) {
        TempFolder folder;
        writeBytes(folder / "Zelk.cfg", OldContent);
        EditorSession session(folder.path());
        SquareTexts squares = session.tableSquares();
        // A valid edit ahead of the bad square shows that nothing is taken over until all squares
        // have been checked.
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
    // Table 10 is Black Rook: the seven White tables take 0 to 6, and Black's follow from 7 in the
    // order pawn, knight, bishop, rook. The stored text is also far too short, but the report
    // names the entry that is not a number.
    Report report = session.loadTable(10);
    EXPECT_EQ(report.kind, Report::Kind::Error);
    EXPECT_EQ(report.text, "The table \"Black Rook\" (BlackRookFields) in " + pathText(folder / "Zelk.cfg") +
                               " is damaged: 'x' is not a valid integer value.\n"
                               "The grid shows the table's default values; \"Set field values\" stores them.");
    EXPECT_EQ(session.table(), defaultFieldValues(10));
}

}  // namespace
