// The evaluation tables, setupEvaluation with the king tables it chooses from
// the position set up, and how the incremental score relates to a fresh set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../position/testsupport.h"
#include "position/makemove.h"
#include "search/evaluation.h"

namespace {

class Evaluation : public EngineTest {};

int bonus(Piece p, const char* square) { return squareBonus[bonusIndex(p, squareOf(square))]; }

// The same file on the opposite rank.
Square mirrored(Square s) { return (11 - s / 10) * 10 + s % 10; }

std::vector<int32_t> tableOf(const int32_t* tables, Piece p) {
    return std::vector<int32_t>(tables + bonusIndex(p, 0), tables + bonusIndex(p, 0) + BoardSize);
}

void play(Position& pos, const char* moves) {
    for (const std::string& text : words(moves)) makeMove(pos, findMove(pos, text));
}

TEST_F(Evaluation, MaterialDefaults) {
    const int32_t expected[15] = {0, -9999999, -900, -500, -325, -300, -100, 0, 100, 300, 325, 500, 900, 9999999, 0};
    for (Piece p = -7; p <= 7; ++p) EXPECT_EQ(materialValue[p], expected[p + 7]) << p;
}

TEST_F(Evaluation, WhiteTablesAtSampleSquares) {
    const struct {
        Piece piece;
        const char* square;
        int value;
    } cases[] = {
        {WhitePawn, "c5", 16},   {WhitePawn, "f5", 18},   {WhitePawn, "d4", 25},   {WhitePawn, "e3", 12},
        {WhitePawn, "a7", 10},   {WhitePawn, "d2", 0},    {WhitePawn, "c2", 4},    {WhitePawn, "h8", 0},
        {WhiteKnight, "a8", -7}, {WhiteKnight, "d5", 32}, {WhiteKnight, "c3", 22}, {WhiteKnight, "g1", -3},
        {WhiteBishop, "a3", 26}, {WhiteBishop, "b7", 29}, {WhiteBishop, "b6", 28}, {WhiteBishop, "h1", 16},
        {WhiteRook, "a6", -2},   {WhiteRook, "d1", 3},    {WhiteRook, "b7", 10},   {WhiteRook, "e8", 3},
        {WhiteQueen, "g7", -2},  {WhiteQueen, "d4", 2},   {WhiteQueen, "g3", 1},   {WhiteQueen, "a1", -2},
        {WhiteKing, "a8", -20},  {WhiteKing, "h4", -20},  {WhiteKing, "a3", -7},   {WhiteKing, "c2", -12},
        {WhiteKing, "c1", 14},   {WhiteKing, "e1", -8},   {WhiteKing, "g1", 16},   {WhiteKing, "h1", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(bonus(c.piece, c.square), c.value) << c.piece << " " << c.square;
}

TEST_F(Evaluation, BlackTablesMirrorWhiteAndBordersAreZero) {
    for (Piece p = 1; p <= 6; ++p) {
        for (Square s = 0; s < BoardSize; ++s) {
            if (isPlayingSquare(s)) {
                EXPECT_EQ(squareBonus[bonusIndex(-p, s)], squareBonus[bonusIndex(p, mirrored(s))]) << p << " " << s;
            } else {
                EXPECT_EQ(squareBonus[bonusIndex(p, s)], 0) << p << " " << s;
                EXPECT_EQ(squareBonus[bonusIndex(-p, s)], 0) << -p << " " << s;
            }
        }
    }
    for (Piece p : {-7, 0, 7})
        for (Square s = 0; s < BoardSize; ++s) EXPECT_EQ(squareBonus[bonusIndex(p, s)], 0) << p << " " << s;
    EXPECT_TRUE(std::equal(squareBonus, squareBonus + PieceCodes * BoardSize, orderingBonus));
}

TEST_F(Evaluation, StartPositionScoresZeroAndSwitchesNothing) {
    const std::vector<int32_t> before(squareBonus, squareBonus + PieceCodes * BoardSize);
    Position pos = startPosition();
    pos.score = 999;
    setupEvaluation(pos);
    EXPECT_EQ(pos.score, 0);
    EXPECT_EQ(endgameMode, 0);
    EXPECT_EQ(std::vector<int32_t>(squareBonus, squareBonus + PieceCodes * BoardSize), before);
}

TEST_F(Evaluation, ScoreAfterE4FromBothSides) {
    Position pos = startPosition();
    setupEvaluation(pos);
    play(pos, "e2e4");
    EXPECT_EQ(pos.score, 25);
    EXPECT_EQ(evaluate(pos), -25);
    Position fresh = pos;
    setupEvaluation(fresh);
    EXPECT_EQ(fresh.score, 25);
}

TEST_F(Evaluation, ScoreOfSmallPositions) {
    const struct {
        const char* fen;
        int score;
    } cases[] = {
        // Kings e1 and e8 cancel; a pawn on e2 adds its value only.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 100},
        // A black knight on f6 counts as the white knight's f3 value for Black.
        {"4k3/8/5n2/8/8/8/4P3/4K3 w - - 0 1", 100 - 300 - 22},
        // Without queens both kings score with the endgame table: g1 0, e8 (as e1) 2.
        {"4k3/8/8/8/8/8/8/6K1 w - - 0 1", 0 - 2},
        {"q3k3/8/8/8/8/8/8/Q3K3 b - - 0 1", 0},
    };
    for (const auto& c : cases) {
        resetSquareTables();
        Position pos = positionFromFen(c.fen);
        setupEvaluation(pos);
        EXPECT_EQ(pos.score, c.score) << c.fen;
        EXPECT_EQ(evaluate(pos), pos.side == 1 ? c.score : -c.score) << c.fen;
    }
}

TEST_F(Evaluation, EachSetUpChoosesTheKingTablesOfItsOwnPosition) {
    const std::vector<int32_t> whiteKing = tableOf(squareBonus, WhiteKing);
    const std::vector<int32_t> blackKing = tableOf(squareBonus, BlackKing);
    const std::vector<int32_t> ordering(orderingBonus, orderingBonus + PieceCodes * BoardSize);
    Position start = startPosition();
    Position pos = positionFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1");
    setupEvaluation(pos);
    EXPECT_EQ(endgameMode, 1);
    // The black endgame table: rank 8 reads 0 0 1 2 2 1 0 0, rank 1 is all zeros.
    const int rank8[8] = {0, 0, 1, 2, 2, 1, 0, 0};
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(squareBonus[bonusIndex(BlackKing, 21 + file)], rank8[file]);
        EXPECT_EQ(squareBonus[bonusIndex(BlackKing, 91 + file)], 0);
    }
    EXPECT_EQ(bonus(BlackKing, "d4"), 15);
    EXPECT_EQ(bonus(BlackKing, "b3"), 7);
    EXPECT_EQ(tableOf(squareBonus, WhiteKing), whiteKing);

    // The queen back on the board brings the middlegame table back, without a
    // reset of the tables: the next search scores as a fresh engine would.
    setupEvaluation(start);
    EXPECT_EQ(endgameMode, 0);
    EXPECT_EQ(bonus(BlackKing, "d4"), -20);
    EXPECT_EQ(tableOf(squareBonus, BlackKing), blackKing);
    EXPECT_EQ(std::vector<int32_t>(orderingBonus, orderingBonus + PieceCodes * BoardSize), ordering);
    EXPECT_EQ(start.score, 0);
}

TEST_F(Evaluation, MissingBlackQueenSwitchesTheWhiteKing) {
    const std::vector<int32_t> blackKing = tableOf(squareBonus, BlackKing);
    Position pos = positionFromFen("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    setupEvaluation(pos);
    EXPECT_EQ(endgameMode, 1);
    EXPECT_EQ(bonus(WhiteKing, "d5"), 15);
    EXPECT_EQ(bonus(WhiteKing, "b6"), 7);
    EXPECT_EQ(bonus(WhiteKing, "c1"), 1);
    EXPECT_EQ(bonus(WhiteKing, "a8"), 0);
    EXPECT_EQ(tableOf(squareBonus, BlackKing), blackKing);
    EXPECT_EQ(orderingBonus[bonusIndex(WhiteKing, squareOf("d5"))], -20);
}

TEST_F(Evaluation, KingsAloneScoreWithTheTablesTheSearchKeepsTheScoreWith) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/6K1 w - - 0 1");
    setupEvaluation(pos);
    // Both kings use the endgame tables from the first set-up on: g1 0, e8 (as e1) 2.
    EXPECT_EQ(pos.score, 0 - 2);
    EXPECT_EQ(endgameMode, 1);
    // A second set-up gives the same score, and a king move during the
    // following search is scored with the same tables.
    setupEvaluation(pos);
    EXPECT_EQ(pos.score, 0 - 2);
    play(pos, "g1f2");
    EXPECT_EQ(pos.score, -2 + 4 - 0);
    Position fresh = pos;
    setupEvaluation(fresh);
    EXPECT_EQ(fresh.score, pos.score);
}

TEST_F(Evaluation, MaterialTableChangesTheScore) {
    const char* fen = "rnbqkb1r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    Position pos = positionFromFen(fen);
    setupEvaluation(pos);
    // Black's g8 knight is missing: its material, and its square value (g1's -3)
    // no longer lowers Black's sum.
    EXPECT_EQ(pos.score, 300 - 3);
    materialValue[WhiteKnight] = 320;
    materialValue[BlackKnight] = -320;
    setupEvaluation(pos);
    EXPECT_EQ(pos.score, 320 - 3);
}

TEST_F(Evaluation, IncrementalScoreFollowsQuietMovesExactly) {
    Position pos = startPosition();
    setupEvaluation(pos);
    play(pos, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 c1g5 d7d6");
    Position fresh = pos;
    setupEvaluation(fresh);
    EXPECT_EQ(pos.score, fresh.score);
}

TEST_F(Evaluation, IncrementalScoreKeepsWhatASetUpWouldDrop) {
    // A capture leaves the victim's square value in the score.
    Position pos = startPosition();
    setupEvaluation(pos);
    play(pos, "e2e4 d7d5 e4d5");
    Position fresh = pos;
    setupEvaluation(fresh);
    EXPECT_EQ(pos.score, fresh.score - 25);

    // Castling moves only the king's value: the rook's a1 (0) to d1 (3) is missing.
    pos = positionFromFen("r3k2r/pppqpppp/8/8/8/8/PPPQPPPP/R3K2R w KQkq - 0 1");
    setupEvaluation(pos);
    play(pos, "e1c1");
    fresh = pos;
    setupEvaluation(fresh);
    EXPECT_EQ(pos.score, fresh.score - 3);
}

}  // namespace
