// The settings file's keys of the modern search: the tables taken whole or not
// at all, the switches and the book file.
#include <gtest/gtest.h>

#include <string>

#include "../position/testsupport.h"
#include "frontend/options.h"
#include "frontend/settings.h"

namespace {

class ModernKeys : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetEngineSettings();
    }
};

// A table value of count numbers, entry i being first + i, joined by commas.
std::string tableText(int count, int first = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(first + i);
    }
    return text;
}

TEST_F(ModernKeys, TablesAreTakenWholeOrNotAtAll) {
    const std::string whole = tableText(BoardSize, -60);
    const struct {
        std::string line;
        bool taken;
    } cases[] = {
        {"WhitePawnFields=" + whole, true},
        {"WhitePawnFields=" + whole + "\r", true},  // the editor's line end
        {"WhitePawnFields=" + tableText(BoardSize - 1), false},
        {"WhitePawnFields=" + tableText(BoardSize + 1), false},
        {"WhitePawnFields=" + whole + ",", false},
        {"WhitePawnFields=" + tableText(60) + ",," + tableText(59), false},
        {"WhitePawnFields=" + tableText(60) + ",x," + tableText(59), false},
        {"WhitePawnFields=" + tableText(60) + ",1 2," + tableText(59), false},
        {"WhitePawnFields=" + tableText(119) + ",100001", false},
        {"WhitePawnFields=" + tableText(119) + ",-99999999999999999999", false},
        {"WhitePawnFields=" + tableText(119, -60) + ",-100000", true},
        {"WhitePawnFields=", false},
        // Keys are matched as the engine matches its others: case counts.
        {"whitepawnfields=" + whole, false},
        {" WhitePawnFields=" + whole, false},
    };
    for (const auto& c : cases) {
        resetEngineSettings();
        readModernKeys(c.line + "\n");
        EXPECT_EQ(engineSettings.fieldTableGiven[0], c.taken) << c.line.substr(0, 40);
        int32_t table[BoardSize];
        effectiveFieldTable(0, table);
        if (c.taken) {
            EXPECT_EQ(table[0], -60);
            EXPECT_EQ(table[BoardSize - 2], 58);
            EXPECT_EQ(table[BoardSize - 1], c.line.find("-100000") != std::string::npos ? -100000 : 59);
        } else {
            int32_t builtIn[BoardSize];
            resetEngineSettings();
            effectiveFieldTable(0, builtIn);
            EXPECT_TRUE(std::equal(table, table + BoardSize, builtIn)) << c.line.substr(0, 40);
        }
    }
}

TEST_F(ModernKeys, ADamagedTableIsToldAndLeavesTheOthers) {
    readModernKeys("[Zelk]\nBlackQueenFields=" + tableText(BoardSize) + "\nWhiteKnightFields=" + tableText(30) + "\n");
    EXPECT_TRUE(engineSettings.fieldTableGiven[11]);
    EXPECT_FALSE(engineSettings.fieldTableGiven[1]);
    ASSERT_EQ(engineSettings.tableProblems.size(), 1u);
    EXPECT_NE(engineSettings.tableProblems[0].find("WhiteKnightFields"), std::string::npos);
    // A damaged line after a whole one undoes it.
    readModernKeys("BlackQueenFields=1,2\n");
    EXPECT_FALSE(engineSettings.fieldTableGiven[11]);
}

TEST_F(ModernKeys, BuiltInTablesMirrorWhiteForBlack) {
    // Every white table and its black partner: the same bonus on the square of
    // the same file and the opposite rank, zero on the borders.
    for (int i = 0; i < FieldTableCount / 2; ++i) {
        int32_t white[BoardSize], black[BoardSize];
        effectiveFieldTable(i, white);
        effectiveFieldTable(i + FieldTableCount / 2, black);
        for (Square s = 0; s < BoardSize; ++s) {
            if (!isPlayingSquare(s)) {
                EXPECT_EQ(white[s], 0);
                continue;
            }
            const Square mirrored = (11 - s / 10) * 10 + s % 10;
            EXPECT_EQ(white[s], black[mirrored]) << i << " " << s;
        }
    }
    // The white pawn's table is the one the classic evaluation uses.
    int32_t pawn[BoardSize];
    effectiveFieldTable(0, pawn);
    for (Square s = 21; s <= 98; ++s) {
        if (isPlayingSquare(s)) {
            EXPECT_EQ(pawn[s], squareBonus[bonusIndex(WhitePawn, s)]) << s;
        }
    }
}

TEST_F(ModernKeys, SwitchesAndTheBookFile) {
    const struct {
        const char* text;
        bool classic, ponder;
        const char* bookFile;
    } cases[] = {
        {"", true, false, ""},
        {"Classic=false\n", false, false, ""},
        {"Classic=0\r\n", false, false, ""},
        {"Classic=true\nClassic=False\n", false, false, ""},
        {"Classic=yes\n", true, false, ""},
        {"Classic\n", true, false, ""},
        {"Ponder=true\n", true, true, ""},
        {"Ponder=no\n", true, false, ""},
        {"BookFile=/books/my book.bin \r\n", true, false, "/books/my book.bin"},
        {"BookFile=a.bin\nBookFile=\n", true, false, ""},
    };
    for (const auto& c : cases) {
        resetEngineSettings();
        readModernKeys(c.text);
        EXPECT_EQ(engineSettings.classic, c.classic) << c.text;
        EXPECT_EQ(engineSettings.ponder, c.ponder) << c.text;
        EXPECT_EQ(engineSettings.bookFile, c.bookFile) << c.text;
    }
}

// Threads is a key a user writes by hand, so that the console's counts can use
// the cores; the options take it within their range.
TEST_F(ModernKeys, ThreadsReachTheOptions) {
    const struct {
        const char* text;
        int32_t threads;
    } cases[] = {
        {"", 1},
        {"Threads=4\n", 4},
        {"Threads= 3\r\n", 3},
        {"Threads=0\n", 1},
        {"Threads=many\n", 1},
        {"Threads=100000\n", MostThreads},
    };
    for (const auto& c : cases) {
        resetEngineSettings();
        resetEngineOptions();
        readModernKeys(c.text);
        takeSettingsIntoOptions();
        EXPECT_EQ(engineOptions.threads, c.threads) << c.text;
    }
}

}  // namespace
