// Making and taking back moves: round trips over every legal move, the counters
// behind castling, en passant and the fifty-move count, the undo entries and the
// incremental score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/makemove.h"
#include "position/movegen.h"
#include "testsupport.h"

namespace {

class MakeMove : public EngineTest {};

// What unmakeMove brings back: everything, except that an en-passant square
// cleared by the move stays 0, a fifty-move count reset by it stays 0, and
// castling counters that were already above 0 may end higher.
void expectRestored(const Position& before, const Position& after, const Move& m, const std::string& where) {
    Position expected = before;
    if (m.type != EnPassant) expected.epSquare = 0;
    const Piece mover = before.board[m.from];
    if (m.captured != 0 || mover == WhitePawn || mover == BlackPawn) expected.fiftyCount = 0;
    auto counter = [&](int32_t Position::*field) {
        if (before.*field > 0) {
            EXPECT_GE(after.*field, before.*field) << where;
            expected.*field = after.*field;
        }
    };
    counter(&Position::whiteKingMoved);
    counter(&Position::blackKingMoved);
    counter(&Position::whiteRookHMoved);
    counter(&Position::whiteRookAMoved);
    counter(&Position::blackRookHMoved);
    counter(&Position::blackRookAMoved);
    EXPECT_EQ(positionDifferences(expected, after), "") << where;
}

// Makes and unmakes every move down to the depth, checking each round trip.
void roundTrips(Position& pos, int depth, const std::string& path) {
    for (const Move& m : legalMoves(pos)) {
        const Position before = pos;
        const int32_t top = undoTop, ply = searchPly;
        const std::string where = path + " " + moveText(m);
        makeMove(pos, m);
        ASSERT_EQ(undoTop, top + 1) << where;
        ASSERT_EQ(searchPly, ply + 1) << where;
        EXPECT_EQ(pos.side, -before.side) << where;
        EXPECT_EQ(pos.ply, before.ply + 1) << where;
        if (depth > 1) roundTrips(pos, depth - 1, where);
        unmakeMove(pos);
        ASSERT_EQ(undoTop, top) << where;
        ASSERT_EQ(searchPly, ply) << where;
        expectRestored(before, pos, m, where);

        // The same move made on a copy and taken back from the original
        // leaves the original as the round trip left the position.
        Position original = before, copy = before;
        makeMove(copy, m);
        takeBackCopiedMove(original, m);
        ASSERT_EQ(undoTop, top) << where;
        ASSERT_EQ(searchPly, ply) << where;
        EXPECT_EQ(positionDifferences(pos, original), "") << where << " (made on a copy)";
        pos = before;
    }
}

TEST_F(MakeMove, EveryMoveRoundTripsTwoPliesDeep) {
    for (const char* fen : RichPositions) {
        Position pos = positionFromFen(fen);
        setupEvaluation(pos);
        roundTrips(pos, 2, fen);
        resetSquareTables();
    }
}

TEST_F(MakeMove, E2E4AndBack) {
    Position pos = startPosition();
    const Position start = pos;
    makeMove(pos, findMove(pos, "e2e4"));
    EXPECT_EQ(pos.epSquare, 75);
    EXPECT_EQ(pos.side, -1);
    EXPECT_EQ(pos.ply, 2);
    EXPECT_EQ(pos.fiftyCount, 0);
    EXPECT_EQ(undoTop, 1);
    EXPECT_EQ(searchPly, 1);
    EXPECT_EQ(pos.board[squareOf("e4")], WhitePawn);
    EXPECT_EQ(pos.board[squareOf("e2")], 0);
    EXPECT_EQ(undoStack[0].from, squareOf("e2"));
    EXPECT_EQ(undoStack[0].to, squareOf("e4"));
    EXPECT_EQ(undoStack[0].captured, 0);
    EXPECT_EQ(undoStack[0].type, MoveNormal);
    EXPECT_EQ(undoStack[0].savedScore, start.score);
    unmakeMove(pos);
    EXPECT_EQ(positionDifferences(start, pos), "");
    EXPECT_EQ(undoTop, 0);
    EXPECT_EQ(searchPly, 0);
}

struct FiftyCase {
    const char* fen;
    const char* move;
    int afterMake;
    int afterUnmake;
};

void PrintTo(const FiftyCase& c, std::ostream* out) { *out << c.fen << " " << c.move; }

class FiftyMoveCount : public EngineTest, public ::testing::WithParamInterface<FiftyCase> {};

TEST_P(FiftyMoveCount, CountsAndResets) {
    const FiftyCase& c = GetParam();
    Position pos = positionFromFen(c.fen);
    makeMove(pos, findMove(pos, c.move));
    EXPECT_EQ(pos.fiftyCount, c.afterMake) << c.fen << " " << c.move;
    unmakeMove(pos);
    EXPECT_EQ(pos.fiftyCount, c.afterUnmake) << c.fen << " " << c.move;
}

INSTANTIATE_TEST_SUITE_P(Cases, FiftyMoveCount,
                         ::testing::Values(FiftyCase{StartPositionText, "g1f3", 1, 0},
                                           FiftyCase{"4k3/8/8/8/8/8/8/4K1N1 w - - 7 30", "g1f3", 8, 7},
                                           FiftyCase{"4k3/8/8/8/8/8/4P3/4K3 w - - 7 30", "e2e4", 0, 0},
                                           FiftyCase{"4k3/8/8/3p4/8/2N5/8/4K3 w - - 10 30", "c3d5", 0, 0},
                                           FiftyCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 5 30", "e5d6", 0, 0},
                                           FiftyCase{"4k3/P7/8/8/8/8/8/4K3 w - - 5 30", "a7a8n", 0, 0},
                                           FiftyCase{"4k3/8/8/8/8/8/8/4K2R w K - 9 30", "e1g1", 10, 9},
                                           FiftyCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 30", "h1h5", 1, 0}));

// A castling move: where king and rook go, and what the undo entry holds.
struct CastlingCase {
    const char* fen;
    const char* move;
    int32_t kind;
    const char* kingFrom;
    const char* kingTo;
    const char* rookFrom;
    const char* rookTo;
    int scoreChange;
};

void PrintTo(const CastlingCase& c, std::ostream* out) { *out << c.move; }

class Castling : public EngineTest, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(Castling, MovesKingAndRookAndComesBack) {
    const CastlingCase& c = GetParam();
    Position pos = positionFromFen(c.fen);
    const Position before = pos;
    const Move m = findMove(pos, c.move);
    ASSERT_EQ(m.type, c.kind);
    makeMove(pos, m);
    const Piece sign = before.side;
    EXPECT_EQ(pos.board[squareOf(c.kingFrom)], 0);
    EXPECT_EQ(pos.board[squareOf(c.rookFrom)], 0);
    EXPECT_EQ(pos.board[squareOf(c.kingTo)], WhiteKing * sign);
    EXPECT_EQ(pos.board[squareOf(c.rookTo)], WhiteRook * sign);
    EXPECT_EQ(sign == 1 ? pos.whiteKing : pos.blackKing, squareOf(c.kingTo));
    EXPECT_EQ(sign == 1 ? pos.whiteKingMoved : pos.blackKingMoved, 1);
    // Castling moves the rook without counting it as a rook move.
    EXPECT_EQ(pos.whiteRookHMoved + pos.whiteRookAMoved + pos.blackRookHMoved + pos.blackRookAMoved, 0);
    // Only the king's square value moves with it.
    EXPECT_EQ(pos.score - before.score, c.scoreChange);
    EXPECT_EQ(pos.fiftyCount, before.fiftyCount + 1);
    const Move& entry = undoStack[0];
    EXPECT_EQ(entry.from, squareOf(c.kingFrom));
    EXPECT_EQ(entry.to, squareOf(c.kingTo));
    EXPECT_EQ(entry.captured, 0);
    EXPECT_EQ(entry.type, c.kind);
    unmakeMove(pos);
    EXPECT_EQ(positionDifferences(before, pos), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Castling,
    ::testing::Values(
        CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 10", "e1g1", CastleWhiteShort, "e1", "g1", "h1", "f1", 24},
        CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 10", "e1c1", CastleWhiteLong, "e1", "c1", "a1", "d1", 22},
        CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 10", "e8g8", CastleBlackShort, "e8", "g8", "h8", "f8", -24},
        CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 10", "e8c8", CastleBlackLong, "e8", "c8", "a8", "d8", -22}));

// Plays a sequence of moves given as coordinate texts.
void play(Position& pos, const char* moves) {
    for (const std::string& text : words(moves)) makeMove(pos, findMove(pos, text));
}

bool hasMove(Position& pos, const char* text) {
    for (const std::string& m : legalMoveTexts(pos))
        if (m == text) return true;
    return false;
}

TEST_F(MakeMove, RookThatLeftItsCornerLosesCastlingForGood) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    play(pos, "h1h2 e8d8 h2h1 d8e8");
    EXPECT_EQ(pos.whiteRookHMoved, 1);
    EXPECT_EQ(pos.whiteRookAMoved, 0);
    EXPECT_FALSE(hasMove(pos, "e1g1"));
    EXPECT_TRUE(hasMove(pos, "e1c1"));
    play(pos, "h1h3");
    EXPECT_EQ(pos.whiteRookHMoved, 2);
    // Taking back the last move leaves the counter above 0: only a counter that
    // stood at 0 is restored.
    unmakeMove(pos);
    EXPECT_EQ(pos.whiteRookHMoved, 2);
    EXPECT_FALSE(hasMove(pos, "e1g1"));
}

// Counters that unmaking does not bring back: kings away from their home
// squares that moved before, rooks that left their corners and came back, a
// fifty-move count well above 0.
TEST_F(MakeMove, RoundTripsWithCountersAlreadyRunning) {
    const struct {
        const char* fen;
        const char* moves;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2 e8d8 a1a2 h8h7 a2a1 h7h8"},
        {"r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 30 40", "h1g1 a8b8 g1h1 b8a8 e1f1 e8d8"},
        {"4k3/pp6/8/8/8/8/6PP/4K3 w - - 12 30", "e1d2 e8f7 d2e1 f7e8 e1d1"},
    };
    for (const auto& c : cases) {
        Position pos = positionFromFen(c.fen);
        setupEvaluation(pos);
        play(pos, c.moves);
        roundTrips(pos, 2, std::string(c.fen) + " moves " + c.moves);
        resetSquareTables();
    }
}

TEST_F(MakeMove, KingCounterFallsOnlyWhenTheKingReturnsFromItsHomeSquare) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    play(pos, "e1e2 e8d8 e2e1 d8e8");
    EXPECT_EQ(pos.whiteKingMoved, 2);
    EXPECT_EQ(pos.whiteKing, squareOf("e1"));
    EXPECT_FALSE(hasMove(pos, "e1g1"));
    unmakeMove(pos);
    unmakeMove(pos);
    EXPECT_EQ(pos.whiteKingMoved, 2);
    EXPECT_EQ(pos.whiteKing, squareOf("e2"));
    unmakeMove(pos);
    unmakeMove(pos);
    EXPECT_EQ(pos.whiteKingMoved, 1);
    EXPECT_EQ(pos.whiteKing, squareOf("e1"));
}

// A capture on a corner ends the castling right of that corner for good, also
// once another rook stands there; taking the moves back restores every field.
struct CornerCase {
    const char* fen;
    const char* moves;
    const char* counters;  // after the moves: king e1, king e8, rook h1, a1, h8, a8
    const char* lost;      // a castling move of the side to move that is gone, or ""
    const char* kept;      // one that stays, or ""
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.fen << " moves " << c.moves; }

class CornerCapture : public EngineTest, public ::testing::WithParamInterface<CornerCase> {};

std::string countersOf(const Position& pos) {
    return std::to_string(pos.whiteKingMoved) + std::to_string(pos.blackKingMoved) +
           std::to_string(pos.whiteRookHMoved) + std::to_string(pos.whiteRookAMoved) +
           std::to_string(pos.blackRookHMoved) + std::to_string(pos.blackRookAMoved);
}

TEST_P(CornerCapture, EndsThatCornersRightAndIsTakenBackExactly) {
    const CornerCase& c = GetParam();
    Position pos = positionFromFen(c.fen);
    const std::vector<std::string> moves = words(c.moves);
    std::vector<Position> before;
    for (const std::string& text : moves) {
        before.push_back(pos);
        makeMove(pos, findMove(pos, text));
    }
    EXPECT_EQ(countersOf(pos), c.counters);
    if (*c.lost != '\0') {
        EXPECT_FALSE(hasMove(pos, c.lost));
    }
    if (*c.kept != '\0') {
        EXPECT_TRUE(hasMove(pos, c.kept));
    }
    for (size_t i = moves.size(); i-- > 0;) {
        unmakeMove(pos);
        Position expected = before[i];
        // The two fields a move taken back does not restore.
        expected.epSquare = pos.epSquare;
        expected.fiftyCount = pos.fiftyCount;
        EXPECT_EQ(positionDifferences(expected, pos), "") << "after taking back " << moves[i];
    }
    EXPECT_EQ(undoTop, 0);
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerCapture,
                         ::testing::Values(
                             // Taken, and the other rook recaptures on the corner.
                             CornerCase{"4k3/8/8/8/7R/8/6b1/4K2R b K - 0 1", "g2h1 h4h1 e8d8", "022111", "e1g1", ""},
                             CornerCase{"4k3/8/8/8/R7/8/1b6/R3K3 b Q - 0 1", "b2a1 a4a1 e8d8", "021211", "e1c1", ""},
                             CornerCase{"4k2r/6B1/8/7r/8/8/8/4K3 w k - 0 1", "g7h8 h5h8 e1d1", "201121", "e8g8", ""},
                             CornerCase{"r3k3/1B6/8/r7/8/8/8/4K3 w q - 0 1", "b7a8 a5a8 e1d1", "201112", "e8c8", ""},
                             // The other wing keeps its right.
                             CornerCase{"r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2h1", "001000", "e1g1", "e1c1"},
                             CornerCase{"r3k2r/1B6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7a8", "000001", "e8c8", "e8g8"},
                             // Rook takes rook: one corner left, one taken.
                             CornerCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "000101", "", ""},
                             // A pawn takes on the corner as it promotes.
                             CornerCase{"r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7a8r", "000001", "", ""},
                             CornerCase{"r3k2r/8/8/8/8/8/6p1/R3K2R b KQkq - 0 1", "g2h1n", "001000", "e1g1", "e1c1"}));

// The score change of one move at the built-in tables.
struct ScoreCase {
    const char* fen;
    const char* move;
    int change;
};

void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.fen << " " << c.move; }

class ScoreChange : public EngineTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreChange, FollowsTheIncrementalRules) {
    const ScoreCase& c = GetParam();
    Position pos = positionFromFen(c.fen);
    pos.score = 1000;
    const Position before = pos;
    makeMove(pos, findMove(pos, c.move));
    EXPECT_EQ(pos.score - 1000, c.change) << c.fen << " " << c.move;
    EXPECT_EQ(undoStack[undoTop - 1].savedScore, 1000);
    unmakeMove(pos);
    EXPECT_EQ(pos.score, 1000);
    expectRestored(before, pos, findMove(pos, c.move), c.move);
}

INSTANTIATE_TEST_SUITE_P(Moves, ScoreChange,
                         ::testing::Values(
                             // Quiet moves shift the mover's square value: e2 (0) to e4 (25).
                             ScoreCase{StartPositionText, "e2e4", 25}, ScoreCase{StartPositionText, "g1f3", 22 - (-3)},
                             ScoreCase{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e7e5", -25},
                             // A capture also subtracts the victim's material value.
                             ScoreCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 27 - 25 + 100},
                             ScoreCase{"4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1", "d5e4", 25 - 27 - 100},
                             ScoreCase{"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", 0 - 3 + 900},
                             // En passant: the capturing pawn's square values and the pawn taken.
                             ScoreCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 32 - 27 + 100},
                             ScoreCase{"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", 27 - 32 - 100},
                             // Promotions add a fixed gain; the pawn's square value goes from a7 (10)
                             // to a8 (0); a capture adds the victim.
                             ScoreCase{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 800 - 10},
                             ScoreCase{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8r", 400 - 10},
                             ScoreCase{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8b", 225 - 10},
                             ScoreCase{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 200 - 10},
                             ScoreCase{"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 800 - 10 + 500},
                             ScoreCase{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1q", -800 + 10},
                             ScoreCase{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1r", -400 + 10},
                             ScoreCase{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", -225 + 10},
                             ScoreCase{"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1n", -200 + 10},
                             ScoreCase{"4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1", "a2b1n", -200 + 10 - 300},
                             // King moves use the king table: e1 (-8) to d2 (-14).
                             ScoreCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d2", -14 - (-8)}));

TEST_F(MakeMove, PromotionGainIgnoresTheMaterialTable) {
    materialValue[WhiteKnight] = 320;
    materialValue[BlackKnight] = -320;
    materialValue[WhitePawn] = 150;
    materialValue[BlackPawn] = -150;
    Position pos = positionFromFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    makeMove(pos, findMove(pos, "a7a8n"));
    EXPECT_EQ(pos.score, 200 - 10);
    EXPECT_EQ(pos.board[squareOf("a8")], WhiteKnight);
    unmakeMove(pos);
    EXPECT_EQ(pos.score, 0);
    EXPECT_EQ(pos.board[squareOf("a7")], WhitePawn);
    EXPECT_EQ(pos.board[squareOf("a8")], 0);
}

TEST_F(MakeMove, PromotionsPutThePieceAndComeBackAsPawn) {
    const char* const whiteMoves[] = {"a7b8q", "a7b8r", "a7b8b", "a7b8n"};
    const char* const blackMoves[] = {"a2b1q", "a2b1r", "a2b1b", "a2b1n"};
    for (int i = 0; i < 4; ++i) {
        Position pos = positionFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
        const Position before = pos;
        makeMove(pos, findMove(pos, whiteMoves[i]));
        EXPECT_EQ(pos.board[squareOf("b8")], WhiteQueen - i);
        EXPECT_EQ(pos.board[squareOf("a7")], 0);
        EXPECT_EQ(undoStack[0].type, PromoteWhiteQueen + i);
        EXPECT_EQ(undoStack[0].captured, BlackRook);
        unmakeMove(pos);
        EXPECT_EQ(positionDifferences(before, pos), "");

        pos = positionFromFen("4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1");
        const Position blackBefore = pos;
        makeMove(pos, findMove(pos, blackMoves[i]));
        EXPECT_EQ(pos.board[squareOf("b1")], BlackQueen + i);
        EXPECT_EQ(undoStack[0].type, PromoteBlackQueen + i);
        EXPECT_EQ(undoStack[0].captured, WhiteKnight);
        unmakeMove(pos);
        EXPECT_EQ(positionDifferences(blackBefore, pos), "");
    }
}

TEST_F(MakeMove, EnPassantRemovesThePawnAndComesBack) {
    Position pos = positionFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Position before = pos;
    makeMove(pos, findMove(pos, "e5d6"));
    EXPECT_EQ(pos.board[squareOf("d6")], WhitePawn);
    EXPECT_EQ(pos.board[squareOf("d5")], 0);
    EXPECT_EQ(pos.board[squareOf("e5")], 0);
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(undoStack[0].captured, BlackPawn);
    EXPECT_EQ(undoStack[0].type, EnPassant);
    unmakeMove(pos);
    EXPECT_EQ(positionDifferences(before, pos), "");

    pos = positionFromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    const Position blackBefore = pos;
    makeMove(pos, findMove(pos, "d4e3"));
    EXPECT_EQ(pos.board[squareOf("e3")], BlackPawn);
    EXPECT_EQ(pos.board[squareOf("e4")], 0);
    EXPECT_EQ(undoStack[0].captured, WhitePawn);
    unmakeMove(pos);
    EXPECT_EQ(positionDifferences(blackBefore, pos), "");
    EXPECT_EQ(pos.epSquare, squareOf("e3"));
}

TEST_F(MakeMove, DoubleStepsSetTheSquarePassedOver) {
    Position pos = startPosition();
    play(pos, "a2a4");
    EXPECT_EQ(pos.epSquare, squareOf("a3"));
    // Set whether or not a pawn could take.
    play(pos, "h7h5");
    EXPECT_EQ(pos.epSquare, squareOf("h6"));
    play(pos, "g1f3");
    EXPECT_EQ(pos.epSquare, 0);
    unmakeMove(pos);
    // The square of the earlier double step is not brought back.
    EXPECT_EQ(pos.epSquare, 0);
    unmakeMove(pos);
    EXPECT_EQ(pos.epSquare, 0);
}

TEST_F(MakeMove, UndoEntryOfACapture) {
    Position pos = positionFromFen("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
    pos.score = -55;
    makeMove(pos, findMove(pos, "d1d5"));
    const Move& entry = undoStack[0];
    EXPECT_EQ(entry.from, squareOf("d1"));
    EXPECT_EQ(entry.to, squareOf("d5"));
    EXPECT_EQ(entry.captured, BlackQueen);
    EXPECT_EQ(entry.type, MoveNormal);
    EXPECT_EQ(entry.savedScore, -55);
}

}  // namespace
