// What every command loop shares: the table lookup, the saturating number
// reader, and the one way a typed or GUI move is played on the game position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../position/testsupport.h"
#include "frontend/commandtable.h"
#include "frontend/lineinput.h"
#include "frontend/gamemoves.h"
#include "position/makemove.h"
#include "position/notation.h"

namespace {

class Commands : public EngineTest {};

bool yes(Position&, const char*) { return true; }
bool no(Position&, const char*) { return false; }

TEST_F(Commands, LookupTakesTheFirstWholeWordMatch) {
    constexpr CommandRow table[] = {{"go", yes}, {"goal", no}, {"go", no}};
    EXPECT_EQ(findCommand(table, "go"), &table[0]);
    EXPECT_EQ(findCommand(table, "goal"), &table[1]);
    for (const char* word : {"g", "goa", "goals", "", "GO"}) EXPECT_EQ(findCommand(table, word), nullptr) << word;
}

TEST_F(Commands, DigitsSaturateAtTheirLimit) {
    const struct {
        const char* text;
        size_t start;
        int32_t limit;
        int32_t carried;
        int32_t value;
        size_t end;
    } cases[] = {
        {"st 30\n", 3, INT32_MAX, 0, 30, 5},
        {"time x", 5, INT32_MAX, 0, 0, 5},
        {"99999999999999999999 ", 0, INT32_MAX, 0, INT32_MAX, 20},
        {"2147483647", 0, INT32_MAX, 0, INT32_MAX, 10},
        {"2147483646", 0, INT32_MAX, 0, 2147483646, 10},
        {"999999", 0, 9999999, 0, 999999, 6},
        {"9999999", 0, 9999999, 0, 9999999, 7},
        {"10000000", 0, 9999999, 0, 9999999, 8},
        // Digits that continue a number begun before.
        {"45", 0, INT32_MAX, 123, 12345, 2},
        {"", 0, INT32_MAX, 7, 7, 0},
    };
    for (const auto& c : cases) {
        size_t end = 99;
        EXPECT_EQ(readDigits(c.text, std::strlen(c.text), c.start, c.limit, c.carried, &end), c.value) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
    // Counts go on past 32 bits and stop at the largest 64-bit number.
    EXPECT_EQ(readCount("4294967296", 10, 0), int64_t{4294967296});
    EXPECT_EQ(readCount("9223372036854775806", 19, 0), INT64_MAX - 1);
    EXPECT_EQ(readCount("9223372036854775807", 19, 0), INT64_MAX);
    EXPECT_EQ(readCount("9223372036854775808", 19, 0), INT64_MAX);
    EXPECT_EQ(readCount("99999999999999999999999", 23, 0), INT64_MAX);
    // The command-argument reader on top of it keeps its sign.
    EXPECT_EQ(readNumberAt("sd -99999999999", 3), -INT32_MAX);
    EXPECT_EQ(readNumberAt("sd  +7", 3), 7);
}

TEST_F(Commands, GameMovesAreMatchedAndMadeWhileThereIsRoom) {
    Position pos = startPosition();
    EXPECT_EQ(playGameMove(pos, "e2e5", true), GameMove::NoMatch);
    EXPECT_EQ(undoTop, 0);
    EXPECT_EQ(playGameMove(pos, "e2e4", true), GameMove::Played);
    EXPECT_EQ(undoTop, 1);
    EXPECT_EQ(pos.board[squareOf("e4")], WhitePawn);

    // A promotion letter picks the piece the move makes.
    pos = positionFromFen("k7/4P3/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(playGameMove(pos, "e7e8n", false), GameMove::Played);
    EXPECT_EQ(pos.board[squareOf("e8")], WhiteKnight);
}

TEST_F(Commands, AGameTooLongKeepsItsPosition) {
    Position pos = startPosition();
    // One entry short of the reserve: the move fits, the engine's answer would not.
    undoTop = UndoStackSize - UndoSearchReserve - 1;
    const Position before = pos;
    EXPECT_EQ(playGameMove(pos, "e2e4", true), GameMove::NoRoom);
    EXPECT_EQ(positionDifferences(before, pos), "");
    EXPECT_EQ(undoTop, UndoStackSize - UndoSearchReserve - 1);
    // Without an answer to make room for, the move is played.
    EXPECT_EQ(playGameMove(pos, "e2e4", false), GameMove::Played);
    EXPECT_EQ(playGameMove(pos, "e7e5", false), GameMove::NoRoom);
    EXPECT_EQ(undoTop, UndoStackSize - UndoSearchReserve);
}

}  // namespace
