// The position record: the empty board, the start position, resetGame and the
// fixed-value material count.
#include <gtest/gtest.h>

#include <string>

#include "position/position.h"
#include "testsupport.h"

namespace {

// Checks how a position record looks after set-up and what the small queries on it report, from
// board cells to castling rights and the move number. Apart from the test of the constant empty
// board, the tests build a record from FEN text and compare its fields or a query's result with
// values written out by hand. Both test classes derive from EngineTest, whose SetUp restores the
// global tables first, so a test may overwrite them. MaterialCount runs once per table entry.
class PositionRecord : public EngineTest {};

// White to move, no en-passant square, no move counted yet: the side, the
// square and the counters a new game starts with.
void expectNewGameRecord(const Position& pos) {
    // ply is left to the callers, because it differs between them: 1 after the start position is
    // read, 0 after resetGame.
    EXPECT_EQ(pos.side, 1);
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(pos.fiftyCount, 0);
    EXPECT_EQ(pos.whiteKingMoved, 0);
    EXPECT_EQ(pos.blackKingMoved, 0);
    EXPECT_EQ(pos.whiteRookHMoved, 0);
    EXPECT_EQ(pos.whiteRookAMoved, 0);
    EXPECT_EQ(pos.blackRookHMoved, 0);
    EXPECT_EQ(pos.blackRookAMoved, 0);
}

TEST_F(PositionRecord, EmptyBoardHasBordersAroundSixtyFourEmptySquares) {
    int playing = 0;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Rows run from rank 8 downwards and columns from the a-file, inside a border two rows
            // deep and one column wide, so a8 is 21 and h1 is 98.
            const Square s = row * 10 + column;
            const bool inside = row >= 2 && row <= 9 && column >= 1 && column <= 8;
            EXPECT_EQ(emptyBoard[s], inside ? 0 : OffBoard) << "square " << s;
            EXPECT_EQ(isPlayingSquare(s), inside) << "square " << s;
            playing += inside;
        }
    }
    EXPECT_EQ(playing, 64);
}

TEST_F(PositionRecord, StartPositionFields) {
    const Position pos = startPosition();
    // White's pieces are positive and Black's negative: 2 knight, 3 bishop, 4 rook, 5 queen, 6
    // king.
    const Piece rank8[8] = {-4, -2, -3, -5, -6, -3, -2, -4};
    const Piece rank1[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(pos.board[21 + file], rank8[file]);
        EXPECT_EQ(pos.board[31 + file], BlackPawn);
        EXPECT_EQ(pos.board[81 + file], WhitePawn);
        EXPECT_EQ(pos.board[91 + file], rank1[file]);
        for (int row = 4; row <= 7; ++row) EXPECT_EQ(pos.board[row * 10 + 1 + file], 0);
    }
    for (Square s = 0; s < BoardSize; ++s) {
        if (!isPlayingSquare(s)) {
            EXPECT_EQ(pos.board[s], OffBoard) << "square " << s;
        }
    }
    // Row 9, column 5 is e1; Black's 25 is e8 in the same way.
    EXPECT_EQ(pos.whiteKing, 95);
    EXPECT_EQ(pos.blackKing, 25);
    EXPECT_EQ(pos.ply, 1);
    expectNewGameRecord(pos);
}

TEST_F(PositionRecord, ResetGameEmptiesTheBoardButKeepsKingSquaresAndScore) {
    Position pos = positionFromFen("r3k2r/8/8/3pP3/8/8/8/R3K2R b KQkq d6 12 30");
    // The king squares are moved off e1 (95) and e8 (25) to e5 and f4, so the checks below can
    // tell a kept value from one set again to the home square.
    pos.whiteKing = 55;
    pos.blackKing = 66;
    pos.score = 1234;
    pos.whiteRookAMoved = 3;
    pos.blackKingMoved = 2;
    pos.side = -1;
    resetGame(pos);
    for (Square s = 0; s < BoardSize; ++s) EXPECT_EQ(pos.board[s], emptyBoard[s]) << "square " << s;
    EXPECT_EQ(pos.whiteKing, 55);
    EXPECT_EQ(pos.blackKing, 66);
    EXPECT_EQ(pos.score, 1234);
    EXPECT_EQ(pos.ply, 0);
    expectNewGameRecord(pos);
}

// The expected count is White's material minus Black's, so a missing black bishop gives 325 and a
// missing white knight -300.
struct MaterialCase {
    const char* fen;
    int expected;
};

// GoogleTest finds this overload through the argument's type and shows the FEN, not raw bytes,
// when it prints a parameter.
void PrintTo(const MaterialCase& c, std::ostream* out) { *out << c.fen; }

class MaterialCount : public EngineTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialCount, UsesFixedValues) {
    const Position pos = positionFromFen(GetParam().fen);
    EXPECT_EQ(countMaterial(pos), GetParam().expected);
    // The count ignores the material table that the settings file may change.
    for (Piece p = -5; p <= 5; ++p) materialValue[p] = 7 * p;
    // If the count read the changed table, a missing bishop would give 21 here instead of 325.
    EXPECT_EQ(countMaterial(pos), GetParam().expected);
}

// In the fifth case a rook and three pawns (500 + 300) stand against a queen (900), giving -100;
// in the last, eight queens against eight rooks give 7200 - 4000 = 3200.
INSTANTIATE_TEST_SUITE_P(
    Positions, MaterialCount,
    ::testing::Values(MaterialCase{StartPositionText, 0},
                      MaterialCase{"rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 325},
                      MaterialCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1", -300},
                      MaterialCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
                      MaterialCase{"4k3/q7/8/8/8/8/PPP5/R3K3 w - - 0 1", -100},
                      MaterialCase{"K7/8/8/8/8/8/8/7k w - - 0 1", 0},
                      MaterialCase{"QQQQQQQQ/8/8/8/8/8/8/rrrrrrrr w - - 0 1", 3200}));

TEST_F(PositionRecord, CastlingRightsAndTheKingsHome) {
    using enum CastlingRight;
    const struct {
        const char* fen;
        const char* kept;  // WhiteShort, WhiteLong, BlackShort, BlackLong, as 0 or 1
        const char* full;  // the same with the king at home
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "1111", "1111"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "1001", "1001"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "0000", "0000"},
        // A right whose rook has left its corner is gone.
        {"1r2k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", "0110", "0110"},
    };
    for (const auto& c : cases) {
        Position pos = positionFromFen(c.fen);
        std::string kept, full;
        for (CastlingRight right : {WhiteShort, WhiteLong, BlackShort, BlackLong}) {
            kept += castlingRightKept(pos, right) ? '1' : '0';
            full += canCastle(pos, right) ? '1' : '0';
        }
        EXPECT_EQ(kept, c.kept) << c.fen;
        EXPECT_EQ(full, c.full) << c.fen;
    }
    // The counters say the white king never moved, but its square is elsewhere.
    Position pos = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // Only the field changes; the board still has the king on e1. The kept right ignores that
    // field, while canCastle refuses both white wings and leaves Black's alone.
    pos.whiteKing = squareOf("f1");
    EXPECT_TRUE(castlingRightKept(pos, WhiteShort));
    EXPECT_FALSE(canCastle(pos, WhiteShort));
    EXPECT_FALSE(canCastle(pos, WhiteLong));
    EXPECT_TRUE(canCastle(pos, BlackLong));
}

TEST_F(PositionRecord, MoveNumberCountsFullMoves) {
    for (const char* fen : {"8/8/8/8/8/8/8/K6k w - - 0 1", "8/8/8/8/8/8/8/K6k b - - 0 1",
                            "8/8/8/8/8/8/8/K6k w - - 0 40", "8/8/8/8/8/8/8/K6k b - - 0 41"}) {
        const std::string text(fen);
        // The expected number is the last word of the FEN text, so it must stay the final field
        // with no space after it.
        EXPECT_EQ(moveNumber(positionFromFen(fen)), std::stoi(text.substr(text.rfind(' ') + 1))) << fen;
    }
}

}  // namespace
