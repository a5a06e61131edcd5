/*
 * Checks the built-in field value tables, the rules for typed cell texts, and the way from a list
 * of numbers in a settings file to 120 values and back. A table is a 12 by 10 mailbox: rows 2 to 9
 * and columns 1 to 8 are the board with rank 8 on top, the rest is border. So a8 is index 21, e4
 * is 65 and h1 is 98. Tables 0 to 6 are White's and 7 to 13 Black's in the same piece order.
 * Loading falls back to the defaults passed in when there is no stored text, but parsing reports
 * bad text as an error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FieldTable.h"
#include "IniFile.h"
#include "TempFolder.h"

namespace {

// Mailbox index of a square given as file letter and rank digit.
int square(const char* name) { return 10 * (10 - (name[1] - '0')) + (name[0] - 'a') + 1; }

// Builds a rising list, so numbers(3, -1) gives "-1,0,1" and a count of 0 gives an empty text. The
// comma goes before each number but the first, because a trailing comma would add an empty part,
// which the parser rejects within the first 120.
std::string numbers(int count, int first = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(first + i);
    }
    return text;
}

TEST(FieldTable, KeyNamesOfAllTables) {
    const char* keys[] = {
        "WhitePawnFields",           "WhiteKnightFields",         "WhiteBishopFields",      "WhiteRookFields",
        "WhiteQueenFields",          "WhiteKingmiddlegameFields", "WhiteKingendgameFields", "BlackPawnFields",
        "BlackKnightFields",         "BlackBishopFields",         "BlackRookFields",        "BlackQueenFields",
        "BlackKingmiddlegameFields", "BlackKingendgameFields",
    };
    // The order of the keys is the table number used throughout, so a swapped pair would store one
    // piece's values under another's name.
    for (int i = 0; i < FieldTableCount; ++i) EXPECT_EQ(fieldKeyName(fieldTableItems()[i]), keys[i]);
}

// The pawn cases include c5 with 16 and f5 with 18, which differ, so a table with its files
// reversed fails here. Black's pawn has the same pair on c4 and f4, and its 32 on d2 against
// White's 0 shows that the ranks are flipped.
TEST(FieldTable, DefaultTablesHoldTheEngineValuesOnTheRightSquares) {
    struct Case {
        int table;
        const char* square;
        int value;
    };
    const Case cases[] = {
        {0, "e4", 25}, {0, "c5", 16},  {0, "f5", 18}, {0, "d2", 0},   {0, "a7", 10},   {1, "a8", -7},  {1, "d5", 32},
        {2, "a3", 26}, {2, "b7", 29},  {3, "e1", 3},  {3, "h6", -2},  {4, "g7", -2},   {4, "a1", -2},  {5, "g1", 16},
        {5, "c1", 14}, {5, "a4", -20}, {5, "a3", -7}, {6, "d5", 15},  {6, "c1", 1},    {7, "e5", 25},  {7, "c4", 16},
        {7, "f4", 18}, {7, "d2", 32},  {8, "a1", -7}, {12, "g8", 16}, {12, "a5", -20}, {13, "d4", 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultFieldValues(c.table)[square(c.square)], c.value)
            << fieldTableItems()[c.table] << " " << c.square;
}

TEST(FieldTable, DefaultBordersAreZeroAndBlackMirrorsWhite) {
    for (int table = 0; table < FieldTableCount; ++table) {
        const FieldValues& values = defaultFieldValues(table);
        for (int index = 0; index < FieldCount; ++index) {
            int row = index / 10;
            int column = index % 10;
            // Rows 0, 1, 10 and 11 and columns 0 and 9 make 56 border cells around the 64 squares.
            if (row < 2 || row > 9 || column < 1 || column > 8) {
                EXPECT_EQ(values[index], 0) << fieldTableItems()[table] << " border " << index;
            }
        }
    }
    // Row r of Black equals row 11 - r of White with the column unchanged: Black's c4 is cell 63,
    // White's c5 is cell 53, and both hold 16.
    for (int table = 0; table < 7; ++table)
        for (int row = 2; row <= 9; ++row)
            for (int column = 1; column <= 8; ++column)
                EXPECT_EQ(defaultFieldValues(table + 7)[10 * row + column],
                          defaultFieldValues(table)[10 * (11 - row) + column])
                    << fieldTableItems()[table + 7] << " row " << row << " column " << column;

    // The mirror check would also pass with both tables upside down, so one Black table is pinned
    // to fixed numbers on rank 8 (cells 21 to 28) and rank 1 (cells 91 to 98).
    const FieldValues& blackEndgameKing = defaultFieldValues(13);
    const int rank8[] = {0, 0, 1, 2, 2, 1, 0, 0};
    for (int column = 1; column <= 8; ++column) {
        EXPECT_EQ(blackEndgameKing[20 + column], rank8[column - 1]);
        EXPECT_EQ(blackEndgameKing[90 + column], 0);
    }
}

TEST(FieldTable, StorableCellTexts) {
    // Only the value is limited, not the length: leading zeros are fine even in an 18-character
    // text.
    for (const char* text : {"0", "7", "007", "-5", "-0", "32767", "-32768", "000000000000000012"})
        EXPECT_TRUE(isAllowedFieldText(text)) << text;
    // "5-" and "1-2" consist of characters that may be typed, so the character filter tested below
    // cannot replace this check of the whole text. The 14-digit number must be refused, not
    // wrapped into range.
    for (const char* text :
         {"", "-", "5-", "1-2", "--1", "+5", " 5", "5 ", "a", "1a", "1.0", "1,0", "32768", "-32769", "99999999999999"})
        EXPECT_FALSE(isAllowedFieldText(text)) << "'" << text << "'";
}

TEST(FieldTable, TypedCharacters) {
    for (char32_t c : std::u32string(U"0123456789-")) EXPECT_TRUE(isAllowedFieldChar(c)) << static_cast<int>(c);
    // The last character is an Arabic-Indic three: Unicode counts it as a digit, but only 0 to 9
    // may pass.
    for (char32_t c : std::u32string(U"+ .,aZ\"'é٣")) EXPECT_FALSE(isAllowedFieldChar(c)) << static_cast<int>(c);
}

TEST(FieldTable, ParsesTablesOfAnyLengthUpToTheFirst120Numbers) {
    // The list runs from -60 to 59, so cell i must hold i - 60 and a shift by one cell shows.
    FieldParseResult full = parseFieldValues(numbers(120, -60));
    ASSERT_TRUE(full.ok) << full.error;
    for (int i = 0; i < FieldCount; ++i) EXPECT_EQ(full.values[i], i - 60);

    // Further numbers, even ones that are no numbers, are never looked at.
    FieldParseResult longer = parseFieldValues(numbers(120, 1) + ",121,x,");
    ASSERT_TRUE(longer.ok) << longer.error;
    EXPECT_EQ(longer.values[119], 120);

    // A short list is no error; the cells it doesn't reach are 0, not the table's defaults.
    FieldParseResult shorter = parseFieldValues("5,-6,7");
    ASSERT_TRUE(shorter.ok) << shorter.error;
    EXPECT_EQ(shorter.values[0], 5);
    EXPECT_EQ(shorter.values[1], -6);
    EXPECT_EQ(shorter.values[2], 7);
    for (int i = 3; i < FieldCount; ++i) EXPECT_EQ(shorter.values[i], 0);

    // The parser drops blanks around a number, though the check for cell texts refuses " 5" and "5
    // ".
    FieldParseResult padded = parseFieldValues("007, 8 ,-0");
    ASSERT_TRUE(padded.ok) << padded.error;
    EXPECT_EQ(padded.values[0], 7);
    EXPECT_EQ(padded.values[1], 8);
}

// One bad part fails the whole table, and the error quotes that part. A final comma opens an empty
// part, and a semicolon doesn't separate, so "1;2" is quoted as one part.
TEST(FieldTable, RejectsTablesWithPartsThatAreNotNumbersInRange) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1,x,3", "'x' is not a valid integer value"},
        {"1,,3", "'' is not a valid integer value"},
        {"1,2,", "'' is not a valid integer value"},
        {"1;2", "'1;2' is not a valid integer value"},
        {"1,70000", "'70000' is outside the field value range -32768 to 32767"},
        {"-32769", "'-32769' is outside the field value range -32768 to 32767"},
    };
    for (const Case& c : cases) {
        FieldParseResult result = parseFieldValues(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(FieldTable, JoinsTextsUnchanged) {
    // Texts are joined as typed, so "007" isn't shortened to 7. Cells 21 and 98 are the first and
    // last squares; 21 zeros follow the latter for cells 99 to 119.
    std::array<std::string, FieldCount> texts;
    texts.fill("0");
    texts[21] = "007";
    texts[98] = "-12";
    std::string joined = joinFieldTexts(texts);
    EXPECT_EQ(std::count(joined.begin(), joined.end(), ','), 119);
    EXPECT_NE(joined.find(",0,007,0,"), std::string::npos);
    EXPECT_TRUE(joined.starts_with("0,0,"));
    EXPECT_TRUE(joined.ends_with(",-12,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST(FieldTable, LoadsTheStoredTableOrTheDefault) {
    TempFolder folder;
    const FieldValues& defaults = defaultFieldValues(0);

    // The key is asked for in lower case although the file spells it WhitePawnFields, so each load
    // here also relies on the lookup ignoring case.
    FieldParseResult missingFile = loadFieldValues(folder / "Zelk.cfg", "whitepawnfields", defaults);
    ASSERT_TRUE(missingFile.ok);
    EXPECT_EQ(missingFile.values, defaults);

    // An empty value counts as not stored and gives the defaults, whereas an empty part inside a
    // list is an error. The WhitePawn line must not be taken for WhitePawnFields, whose name
    // begins the same way.
    writeBytes(folder / "Zelk.cfg", "[Zelk]\r\nWhitePawn=100\r\nWhitePawnFields=\r\n");
    FieldParseResult emptyValue = loadFieldValues(folder / "Zelk.cfg", "whitepawnfields", defaults);
    ASSERT_TRUE(emptyValue.ok);
    EXPECT_EQ(emptyValue.values, defaults);

    std::array<std::string, FieldCount> texts;
    // The values repeat every 7 cells while a row has 10, so neighbouring rows differ and a row
    // read from the wrong place is noticed.
    for (int i = 0; i < FieldCount; ++i) texts[i] = std::to_string(i % 7 - 3);
    writeIniValue(folder / "Zelk.cfg", "Zelk", "WhitePawnFields", joinFieldTexts(texts));
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"),
              "[Zelk]\r\nWhitePawn=100\r\nWhitePawnFields=" + joinFieldTexts(texts) + "\r\n");
    FieldParseResult stored = loadFieldValues(folder / "Zelk.cfg", "whitepawnfields", defaults);
    ASSERT_TRUE(stored.ok) << stored.error;
    for (int i = 0; i < FieldCount; ++i) EXPECT_EQ(stored.values[i], i % 7 - 3);

    // The file exists but lacks this key, so the result must be the table passed in, here Black's
    // pawn.
    FieldParseResult other = loadFieldValues(folder / "Zelk.cfg", "blackpawnfields", defaultFieldValues(7));
    ASSERT_TRUE(other.ok);
    EXPECT_EQ(other.values, defaultFieldValues(7));
}

}  // namespace
