/*
 * Checks the path of the setting values between memory and an ini file, using real files in a
 * fresh temporary folder. The tests start from the design values, change a few, pass them through
 * writeSettingValues or readSettingValues, and compare exact bytes or single fields. A vector of
 * SettingValue runs parallel to settingDefs(), so one index serves both, and indexOf turns a key
 * into that index. Reading updates a vector the caller has already filled, which is why the
 * starting values matter in the read tests. The remaining tests pin the table of controls itself
 * and the keys that depend on Classic.
 */
#include <gtest/gtest.h>

#include "FieldTable.h"
#include "IniFile.h"
#include "SettingsSchema.h"
#include "TempFolder.h"

namespace {

// The file a save writes from scratch with the design values.
const std::string DesignFile =
    "[Zelk]\r\n"
    "Nullmove=2\r\n"
    "WhitePawn=100\r\n"
    "WhiteKnight=300\r\n"
    "WhiteRook=500\r\n"
    "WhiteBishop=325\r\n"
    "WhiteQueen=900\r\n"
    "BlackQueen=900\r\n"
    "BlackRook=500\r\n"
    "BlackBishop=325\r\n"
    "BlackKnight=300\r\n"
    "BlackPawn=100\r\n"
    "Logging=true\r\n"
    "Logfile=Zelk.log\r\n"
    "OwnBook=true\r\n"
    "BookDepth=12\r\n"
    "Hash=32\r\n"
    "Ponder=true\r\n"
    "Classic=true\r\n";

// Gives the position of a key in settingDefs(), which is also its position in a vector of
// SettingValue. An unknown key throws, so a mistyped or renamed key fails the test instead of
// indexing past the end of the values.
std::size_t indexOf(const std::string& key) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].key == key) return i;
    throw std::out_of_range(key);
}

// The rows are compared by index, so their order is part of what is checked. It is the same order
// in which DesignFile lists the keys, so moving a definition changes both this table and the file
// a first save writes. Kinds other than UpDown have no box name and keep the range 0 to 0 with
// step 1.
TEST(SettingsSchema, ControlsWithTheirKindsRangesAndBoxes) {
    struct Expected {
        const char* key;
        SettingKind kind;
        const char* caption;
        const char* box;
        int minimum, maximum, step;
    };
    const Expected expected[] = {
        {"Nullmove", SettingKind::UpDown, "Nullmove depth", "Edit2", 1, 9, 1},
        {"WhitePawn", SettingKind::UpDown, "White Pawn", "Edit1", 1, 1000, 1},
        {"WhiteKnight", SettingKind::UpDown, "White Knight", "Edit3", 1, 1000, 1},
        {"WhiteRook", SettingKind::UpDown, "White Rook", "Edit5", 1, 1000, 1},
        {"WhiteBishop", SettingKind::UpDown, "White Bishop", "Edit4", 1, 1000, 1},
        {"WhiteQueen", SettingKind::UpDown, "White Queen", "Edit6", 1, 1000, 1},
        {"BlackQueen", SettingKind::UpDown, "Black Queen", "Edit8", 1, 1000, 1},
        {"BlackRook", SettingKind::UpDown, "Black Rook", "Edit9", 1, 1000, 1},
        {"BlackBishop", SettingKind::UpDown, "Black Bishop", "Edit10", 1, 1000, 1},
        {"BlackKnight", SettingKind::UpDown, "Black Knight", "Edit11", 1, 1000, 1},
        {"BlackPawn", SettingKind::UpDown, "Black Pawn", "Edit12", 1, 1000, 1},
        {"Logging", SettingKind::CheckBox, "Logging", "", 0, 0, 1},
        {"Logfile", SettingKind::EditBox, "Log file", "", 0, 0, 1},
        {"OwnBook", SettingKind::CheckBox, "Own book", "", 0, 0, 1},
        {"BookDepth", SettingKind::UpDown, "Book depth", "Edit7", 2, 40, 1},
        {"Hash", SettingKind::UpDown, "Hash (MB)", "Edit13", 8, 1024, 8},
        {"Ponder", SettingKind::CheckBox, "Ponder", "", 0, 0, 1},
        {"Classic", SettingKind::CheckBox, "Classic", "", 0, 0, 1},
    };
    const std::vector<SettingDef>& defs = settingDefs();
    // Must stop the test on a mismatch: the loop runs over defs and would read past the end of
    // expected if a definition had been added without a row here.
    ASSERT_EQ(defs.size(), std::size(expected));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(defs[i].key, expected[i].key);
        EXPECT_EQ(defs[i].kind, expected[i].kind);
        EXPECT_EQ(defs[i].caption, expected[i].caption);
        EXPECT_EQ(defs[i].boxName, expected[i].box);
        EXPECT_EQ(defs[i].minimum, expected[i].minimum);
        EXPECT_EQ(defs[i].maximum, expected[i].maximum);
        EXPECT_EQ(defs[i].step, expected[i].step);
    }
}

// The file does not exist when the IniFile is made; the write creates it. Comparing all bytes pins
// the section header, the CRLF line ends, the key order and the spelling of the switches as
// "true".
TEST(SettingsSchema, DesignValuesWrittenToANewFileInKeyOrder) {
    TempFolder folder;
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    writeSettingValues(file, values);
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), DesignFile);
}

TEST(SettingsSchema, EmptyLogFileNameIsSavedAsTheDefault) {
    TempFolder folder;
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Logfile")].text = "";
    writeSettingValues(file, values);
    // The default is put into the caller's vector as well as the file, so after a save the values
    // in memory and on disk agree.
    EXPECT_EQ(values[indexOf("Logfile")].text, "Zelk.log");
    EXPECT_EQ(file.readString("Zelk", "Logfile", ""), "Zelk.log");
}

// Only an empty box gets the default name; blanks are a name the user typed.
TEST(SettingsSchema, BlankLogFileNameIsWrittenAsItStands) {
    TempFolder folder;
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Logfile")].text = "   ";
    writeSettingValues(file, values);
    EXPECT_EQ(values[indexOf("Logfile")].text, "   ");
    std::string expected = DesignFile;
    // 16 is the length of "Logfile=Zelk.log", 8 characters up to and including the equals sign and
    // 8 for the name. The CRLF after it stays in place.
    expected.replace(expected.find("Logfile=Zelk.log"), 16, "Logfile=   ");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), expected);
}

// Saving merges into an existing file. Hash keeps its line and only its value changes, while the
// comment and WhitePawnFields, which is not in settingDefs(), stay untouched. Keys the file lacks
// are added after the section's last line in definition order, so Nullmove comes first.
TEST(SettingsSchema, SavingAgainKeepsTablesAndHandWrittenLines) {
    TempFolder folder;
    writeBytes(folder / "fast.cfg", "; my fast setting\r\n[Zelk]\r\nHash=64\r\nWhitePawnFields=1,2,3\r\n");
    IniFile file(folder / "fast.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Hash")].position = 128;
    writeSettingValues(file, values);
    std::string written = readBytes(folder / "fast.cfg");
    EXPECT_TRUE(
        written.starts_with("; my fast setting\r\n[Zelk]\r\nHash=128\r\nWhitePawnFields=1,2,3\r\nNullmove=2\r\n"))
        << written;
    // The design value of Hash is 32, so this line would appear if the save had added a second
    // Hash entry or ignored the changed position.
    EXPECT_EQ(written.find("Hash=32"), std::string::npos);
}

// A missing key means different things by kind: a check box takes the state that an absent switch
// stands for, while numbers and texts keep what the vector already held. The design values have
// Logging, OwnBook and Ponder ticked, so finding them unticked shows that the read cleared them.
TEST(SettingsSchema, HeaderOnlyFileUnticksCheckBoxesAndKeepsTheRest) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\n");
    std::vector<SettingValue> values = designSettingValues();
    readSettingValues(IniFile(folder / "Zelk.cfg"), values);
    std::vector<SettingValue> design = designSettingValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingDef& def = settingDefs()[i];
        SCOPED_TRACE(def.key);
        if (def.kind == SettingKind::CheckBox) {
            // Classic is on until the file says otherwise.
            EXPECT_EQ(values[i].checked, def.key == "Classic");
        }
        // Checked for check boxes too: reading a switch must leave the other fields of its value
        // alone.
        EXPECT_EQ(values[i].position, design[i].position);
        EXPECT_EQ(values[i].text, design[i].text);
    }
}

// The box shows what the engine makes of the file: it takes a switch as on when
// the value begins with "1", "t" or "T".
TEST(SettingsSchema, CheckBoxTicksExactlyWhenTheEngineSwitchesOn) {
    struct Case {
        const char* line;
        bool ticked;
    };
    // Only the first character after any blanks counts, so "truely" and "10" tick the box, and
    // "-1" does not because it begins with a minus sign. Words such as "yes" and "on" count as off
    // here.
    const Case cases[] = {
        {"Logging=true", true}, {"Logging=TRUE", true}, {"Logging=True", true},   {"logging = tRuE ", true},
        {"Logging=1", true},    {"Logging= 1", true},   {"Logging=t", true},      {"Logging=truely", true},
        {"Logging=10", true},   {"Logging=yes", false}, {"Logging=", false},      {"Logging=false", false},
        {"Logging=0", false},   {"Logging=on", false},  {"Logging=FALSE", false}, {"Logging=-1", false},
    };
    TempFolder folder;
    for (const char* key : {"Logging", "OwnBook", "Ponder"}) {
        for (const Case& c : cases) {
            // Swaps the key and keeps the rest of the line: for OwnBook, "logging = tRuE " loses
            // its first 7 characters and becomes "OwnBook = tRuE ". Each line of the table must
            // therefore begin with a spelling of Logging.
            std::string line = std::string(key) + std::string(c.line).substr(std::string("Logging").size());
            writeBytes(folder / "Zelk.cfg", "[Zelk]\r\n" + line + "\r\n");
            std::vector<SettingValue> values = designSettingValues();
            // Starting from the opposite state makes a read that leaves the box alone fail.
            values[indexOf(key)].checked = !c.ticked;
            readSettingValues(IniFile(folder / "Zelk.cfg"), values);
            EXPECT_EQ(values[indexOf(key)].checked, c.ticked) << line;
        }
    }
}

// Classic is on unless the file turns it off, read as the engine reads it:
// only a value beginning with "0", "f" or "F" turns it off.
TEST(SettingsSchema, ClassicIsTickedUnlessTheFileTurnsItOff) {
    struct Case {
        const char* file;
        bool ticked;
    };
    // The default is the reverse of the other switches: an empty or unknown value such as "yes"
    // leaves Classic on, where it would turn Logging off. The last row also shows that the key
    // matches in lower case and with blanks around the equals sign.
    const Case cases[] = {
        {"[Zelk]\r\n", true},
        {"[Zelk]\r\nClassic=true\r\n", true},
        {"[Zelk]\r\nClassic=1\r\n", true},
        {"[Zelk]\r\nClassic=\r\n", true},
        {"[Zelk]\r\nClassic=yes\r\n", true},
        {"[Zelk]\r\nClassic=false\r\n", false},
        {"[Zelk]\r\nClassic=FALSE\r\n", false},
        {"[Zelk]\r\nClassic=0\r\n", false},
        {"[Zelk]\r\nclassic = f\r\n", false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        writeBytes(folder / "Zelk.cfg", c.file);
        std::vector<SettingValue> values = designSettingValues();
        values[indexOf("Classic")].checked = !c.ticked;
        readSettingValues(IniFile(folder / "Zelk.cfg"), values);
        EXPECT_EQ(values[indexOf("Classic")].checked, c.ticked) << c.file;
    }
}

TEST(SettingsSchema, ClassicOffIsWrittenAsTheEngineReadsIt) {
    TempFolder folder;
    IniFile file(folder / "Zelk.cfg");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Classic")].checked = false;
    writeSettingValues(file, values);
    std::string expected = DesignFile;
    // 12 is the length of "Classic=true". The word "false" is written out because its first letter
    // is what turns Classic off when the file is read.
    expected.replace(expected.find("Classic=true"), 12, "Classic=false");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), expected);
}

// The values that act only with Classic off, and the tabs' notes about them.
TEST(SettingsSchema, KeysThatActOnlyWithClassicOff) {
    // Some of these, such as BookFile and the Fields keys, have no entry in settingDefs(), so the
    // answer has to come from the key name and not from a lookup there.
    for (const char* key : {"Nullmove", "OwnBook", "BookDepth", "BookFile", "Hash", "Ponder", "WhitePawnFields",
                            "BlackKingendgameFields", "WhiteKingmiddlegameFields"})
        EXPECT_TRUE(actsOnlyWithoutClassic(key)) << key;
    // A bare "Fields" names no table, so ending in that word is not enough.
    for (const char* key : {"Classic", "Logging", "Logfile", "WhitePawn", "BlackQueen", "Fields"})
        EXPECT_FALSE(actsOnlyWithoutClassic(key)) << key;
    for (const std::string& item : fieldTableItems()) EXPECT_TRUE(actsOnlyWithoutClassic(fieldKeyName(item))) << item;
    EXPECT_EQ(classicOffNote(SettingsTab::Material), "");
    for (SettingsTab tab : {SettingsTab::Style, SettingsTab::Positional, SettingsTab::General})
        EXPECT_NE(classicOffNote(tab).find("only with Classic off"), std::string::npos);
}

TEST(SettingsSchema, UpDownValuesAreReadClampedOrKeptWhenNotANumber) {
    struct Case {
        const char* key;
        const char* value;
        int current;
        int expected;
    };
    // Numbers outside the range go to the nearest limit: Hash=2000 becomes 1024 and WhitePawn=-100
    // becomes 1. Hash=30 stays 30 although its step is 8, so reading clamps but does not round to
    // a step. For "abc" and an empty value the current number stays; 120 and 13 differ from the
    // design's 100 and 12, which tells keeping the current value from falling back to the design.
    const Case cases[] = {
        {"Hash", "2000", 32, 1024},        {"Hash", "0", 32, 8},           {"Hash", "30", 32, 30},
        {"Nullmove", "12", 2, 9},          {"Nullmove", "0", 2, 1},        {"Nullmove", "4", 2, 4},
        {"WhitePawn", "-100", 100, 1},     {"WhitePawn", "abc", 120, 120}, {"BookDepth", "", 13, 13},
        {"BlackQueen", "1000", 900, 1000},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        writeBytes(folder / "Zelk.cfg", std::string("[Zelk]\r\n") + c.key + "=" + c.value + "\r\n");
        std::vector<SettingValue> values = designSettingValues();
        values[indexOf(c.key)].position = c.current;
        readSettingValues(IniFile(folder / "Zelk.cfg"), values);
        EXPECT_EQ(values[indexOf(c.key)].position, c.expected) << c.key << "=" << c.value;
    }
}

// Edited numbers and texts survive a file that does not mention them, but OwnBook, ticked by
// design, is cleared because a missing switch reads as off.
TEST(SettingsSchema, MissingKeysKeepTheCurrentNumbersAndLogFileName) {
    TempFolder folder;
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nHash=64\r\nPonder=true\r\n");
    std::vector<SettingValue> values = designSettingValues();
    values[indexOf("Nullmove")].position = 5;
    values[indexOf("Logfile")].text = "edited.log";
    readSettingValues(IniFile(folder / "Zelk.cfg"), values);
    EXPECT_EQ(values[indexOf("Nullmove")].position, 5);
    EXPECT_EQ(values[indexOf("Hash")].position, 64);
    EXPECT_EQ(values[indexOf("Logfile")].text, "edited.log");
    EXPECT_TRUE(values[indexOf("Ponder")].checked);
    EXPECT_FALSE(values[indexOf("OwnBook")].checked);
}

TEST(SettingsSchema, WrittenValuesReadBackUnchanged) {
    TempFolder folder;
    std::vector<SettingValue> written = designSettingValues();
    written[indexOf("Nullmove")].position = 3;
    written[indexOf("BlackKnight")].position = 310;
    written[indexOf("Logging")].checked = false;
    written[indexOf("Logfile")].text = "session.txt";
    written[indexOf("Hash")].position = 256;
    {
        // The block ends this IniFile before the file is opened again, so the values compared
        // below come from the disk and not from the object that wrote them.
        IniFile file(folder / "Zelk.cfg");
        writeSettingValues(file, written);
    }
    std::vector<SettingValue> read = designSettingValues();
    readSettingValues(IniFile(folder / "Zelk.cfg"), read);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(settingDefs()[i].key);
        // All three fields can be compared whatever the kind, because both vectors began as design
        // values and a field the kind does not use is the same in each.
        EXPECT_EQ(read[i].checked, written[i].checked);
        EXPECT_EQ(read[i].position, written[i].position);
        EXPECT_EQ(read[i].text, written[i].text);
    }
}

}  // namespace
