// The legal move generator: its exact move order, castling, promotions, pins,
// en passant, check evasions, and the alignment table behind its shortcut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/moveview.h"
#include "position/scoretables.h"
#include "referencemoves.h"
#include "testsupport.h"

namespace {

class MoveGeneration : public EngineTest {};

// A position and its whole legal-move list in generation order.
struct OrderCase {
    const char* name;
    const char* fen;
    const char* moves;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class MoveOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(MoveOrder, ListsEveryMoveInOrder) {
    Position pos = positionFromFen(GetParam().fen);
    EXPECT_EQ(legalMoveTexts(pos), words(GetParam().moves)) << GetParam().fen;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MoveOrder,
    ::testing::Values(
        OrderCase{
            "StartPosition", StartPositionText,
            "g1h3 g1f3 b1c3 b1a3 h2h3 h2h4 g2g3 g2g4 f2f3 f2f4 e2e3 e2e4 d2d3 d2d4 c2c3 c2c4 b2b3 b2b4 a2a3 a2a4"},
        OrderCase{
            "AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
            "b8a6 b8c6 g8f6 g8h6 a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5"},
        // Castling short then long, the king's steps in their fixed direction order,
        // then the rooks from h1 towards a8, each ray nearest square first.
        OrderCase{"CastlingFirst", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
                  "e1g1 e1c1 e1f1 e1d1 e1e2 e1f2 e1d2 h1g1 h1f1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8 "
                  "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8"},
        OrderCase{"BlackCastlingFirst", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
                  "e8g8 e8c8 e8f8 e8d8 e8e7 e8d7 e8f7 a8b8 a8c8 a8d8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1 "
                  "h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1"},
        OrderCase{"KnightSteps", "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 d4c2 d4e6 d4b3 d4f5 d4f3 d4b5 d4e2 d4c6"},
        OrderCase{"BishopRays", "4k3/8/8/8/3B4/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 d4c3 d4b2 d4a1 d4e3 d4f2 d4g1 d4c5 d4b6 d4a7 d4e5 d4f6 d4g7 d4h8"},
        OrderCase{"RookRays", "4k3/8/8/8/3R4/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 d4e4 d4f4 d4g4 d4h4 d4c4 d4b4 d4a4 d4d3 d4d2 d4d1 d4d5 d4d6 d4d7 d4d8"},
        OrderCase{"QueenRays", "4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 d4e4 d4f4 d4g4 d4h4 d4c4 d4b4 d4a4 d4d3 d4d2 d4d1 d4d5 d4d6 d4d7 d4d8 "
                  "d4c3 d4b2 d4a1 d4e3 d4f2 d4g1 d4c5 d4b6 d4a7 d4e5 d4f6 d4g7 d4h8"},
        // White visits h1 to a8, Black a8 to h1.
        OrderCase{"WhiteSquareOrder", "4k3/8/8/8/8/8/P6P/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 h2h3 h2h4 a2a3 a2a4"},
        OrderCase{"BlackSquareOrder", "4k3/p6p/8/8/8/8/8/4K3 b - - 0 1",
                  "e8f8 e8d8 e8e7 e8d7 e8f7 a7a6 a7a5 h7h6 h7h5"},
        // Promotions: push, then the capture towards h (White) or a (Black), then
        // the other capture, each as queen, rook, bishop, knight.
        OrderCase{"PromotionCornerPawn", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 a7a8q a7a8r a7a8b a7a8n a7b8q a7b8r a7b8b a7b8n"},
        OrderCase{"PromotionBothCaptures", "2r1r2k/3P4/8/8/8/8/8/K7 w - - 0 1",
                  "a1b1 a1a2 a1b2 d7d8q d7d8r d7d8b d7d8n d7e8q d7e8r d7e8b d7e8n d7c8q d7c8r d7c8b d7c8n"},
        OrderCase{"BlackPromotionBothCaptures", "k7/8/8/8/8/8/3p4/K1R1R3 b - - 0 1",
                  "a8b8 a8a7 a8b7 d2d1q d2d1r d2d1b d2d1n d2c1q d2c1r d2c1b d2c1n d2e1q d2e1r d2e1b d2e1n"},
        // Pawn moves: push, double step, capture and en passant on one side, then
        // the other side.
        OrderCase{"EnPassantBothSides", "4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 f5f6 f5e6 d5d6 d5e6"},
        OrderCase{"EnPassantOnlyOnTheRightRank", "4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1", "e1f1 e1d1 e1e2 e1f2 d2d3 d2d4"},
        OrderCase{"BlackEnPassantOnlyOnTheRightRank", "4k3/3p4/8/8/8/8/8/4K3 b - e6 0 1",
                  "e8f8 e8d8 e8e7 e8f7 d7d6 d7d5"},
        // A pinned bishop keeps the moves along the pin.
        OrderCase{"PinnedBishop", "4k3/8/8/8/1b6/8/3B4/4K3 w - - 0 1", "e1f1 e1d1 e1e2 e1f2 d2c3 d2b4"},
        // Taking en passant would open the diagonal from a8 to the king on g2.
        OrderCase{"EnPassantDiscoveredCheck", "b3k3/8/8/3pP3/8/8/6K1/8 w - d6 0 1",
                  "g2h2 g2f2 g2g1 g2g3 g2f1 g2h3 g2h1 g2f3 e5e6"},
        OrderCase{"EnPassantWithoutTheBishop", "4k3/8/8/3pP3/8/8/6K1/8 w - d6 0 1",
                  "g2h2 g2f2 g2g1 g2g3 g2f1 g2h3 g2h1 g2f3 e5e6 e5d6"},
        // Taking en passant would clear the fifth rank between rook and king.
        OrderCase{"EnPassantRankPin", "4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1", "a5a4 a5a6 a5b6 b5b6"},
        // In check: captures and blocks only; in double check, king moves only.
        OrderCase{"SingleCheck", "4k3/8/8/8/8/1N6/8/r3K3 w - - 0 1", "e1e2 e1f2 e1d2 b3a1 b3c1"},
        OrderCase{"DoubleCheck", "4k3/8/8/Q7/8/5n2/8/r3K3 w - - 0 1", "e1e2 e1f2"},
        OrderCase{"Checkmate", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", ""},
        OrderCase{"Stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", ""},
        // A second white king spilled onto a1 and was overwritten there: the king
        // on a4 stands in check and must step out of it.
        OrderCase{"SpilledRankKingInCheck", "7k/8/8/8/K7/7N/8K/r7 w - - 0 1", "a4b4 a4b5 a4b3"},
        // En-passant squares without the enemy pawn in front are dropped at set-up.
        OrderCase{"EnPassantBesideAKnight", "4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", "e1f1 e1d1 e1e2 e1f2 e1d2 e5e6"},
        OrderCase{"BlackEnPassantBesideTheKing", "4k3/8/8/8/3Kp3/8/8/8 b - d3 0 1", "e8f8 e8d8 e8e7 e8d7 e8f7 e4e3"},
        // A king is never taken, even where a set-up leaves it attacked.
        OrderCase{"KingLeftInCheckIsNotTaken", "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
                  "e1f1 e1d1 e1e2 e1f2 e1d2 e7f7 e7g7 e7h7 e7d7 e7c7 e7b7 e7a7 e7e6 e7e5 e7e4 e7e3 e7e2"},
        OrderCase{"KingsSideBySide", "8/8/8/3kK3/8/8/8/8 w - - 0 1", "e5f5 e5f6 e5f4"},
        OrderCase{"KnightAndPawnTakeNoKing", "8/8/8/2k5/1P6/3N4/8/K7 w - - 0 1",
                  "a1b1 a1a2 a1b2 d3c1 d3e5 d3b2 d3f4 d3f2 d3e1 b4b5"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(MoveGeneration, MoveFieldsByKind) {
    Position pos = positionFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const std::vector<Move> moves = legalMoves(pos);
    ASSERT_EQ(moves.size(), 13u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(moves[5 + i].type, PromoteWhiteQueen + i);
        EXPECT_EQ(moves[5 + i].captured, 0);
        EXPECT_EQ(moves[9 + i].type, PromoteWhiteQueen + i);
        EXPECT_EQ(moves[9 + i].captured, BlackRook);
    }

    pos = positionFromFen("k7/8/8/8/8/8/3p4/K1R1R3 b - - 0 1");
    const std::vector<Move> black = legalMoves(pos);
    ASSERT_EQ(black.size(), 15u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(black[3 + i].type, PromoteBlackQueen + i);
        EXPECT_EQ(black[7 + i].captured, WhiteRook);
    }

    pos = positionFromFen("4k3/8/8/3pP3/8/8/6K1/8 w - d6 0 1");
    const Move ep = findMove(pos, "e5d6");
    EXPECT_EQ(ep.type, EnPassant);
    EXPECT_EQ(ep.captured, BlackPawn);
    pos = positionFromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    const Move blackEp = findMove(pos, "d4e3");
    EXPECT_EQ(blackEp.type, EnPassant);
    EXPECT_EQ(blackEp.captured, WhitePawn);

    pos = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Move shortCastle = findMove(pos, "e1g1");
    EXPECT_EQ(shortCastle.type, CastleWhiteShort);
    EXPECT_EQ(shortCastle.captured, 0);
    EXPECT_EQ(findMove(pos, "e1c1").type, CastleWhiteLong);
    EXPECT_EQ(findMove(pos, "a1a8").captured, BlackRook);
    EXPECT_EQ(findMove(pos, "a1a8").type, MoveNormal);
    pos.side = -1;
    EXPECT_EQ(findMove(pos, "e8g8").type, CastleBlackShort);
    EXPECT_EQ(findMove(pos, "e8c8").type, CastleBlackLong);
}

TEST_F(MoveGeneration, OrderAndSavedScoreAreLeftAlone) {
    Position pos = startPosition();
    MoveList list;
    for (Move& m : list) m.order = 4711, m.savedScore = -17;
    const int n = generateMoves(pos, list);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(list[i].order, 4711);
        EXPECT_EQ(list[i].savedScore, -17);
    }
}

// Which castling moves a position allows, in list order.
struct CastlingCase {
    const char* fen;
    const char* castlings;
};

void PrintTo(const CastlingCase& c, std::ostream* out) { *out << c.fen; }

class CastlingRules : public EngineTest, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(CastlingRules, CastlingMovesPresent) {
    Position pos = positionFromFen(GetParam().fen);
    std::vector<std::string> castlings;
    for (const Move& m : legalMoves(pos))
        if (m.type >= CastleWhiteShort && m.type <= CastleBlackLong) castlings.push_back(moveText(m));
    EXPECT_EQ(castlings, words(GetParam().castlings)) << GetParam().fen;
}

INSTANTIATE_TEST_SUITE_P(Cases, CastlingRules,
                         ::testing::Values(CastlingCase{"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},
                                           // f1 attacked: no short castling; b1 may be attacked.
                                           CastlingCase{"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},
                                           CastlingCase{"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},
                                           CastlingCase{"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},
                                           CastlingCase{"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
                                           CastlingCase{"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
                                           // In check, no castling at all.
                                           CastlingCase{"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", ""},
                                           // Pieces between king and rook, b1 included.
                                           CastlingCase{"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1g1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1c1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K1nR w KQ - 0 1", "e1c1"},
                                           // Rights from the counters, and a rook must stand on its corner.
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1c1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", ""},
                                           CastlingCase{"4k3/8/8/8/8/8/8/4K2R w KQ - 0 1", "e1g1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K2N w KQ - 0 1", "e1c1"},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R3K2r w KQ - 0 1", ""},
                                           // Black: short then long; c8 and d8 are probed, b8 is not.
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8 e8c8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/1R2K3 b kq - 0 1", "e8g8 e8c8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/2R1K3 b kq - 0 1", "e8g8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/3RK3 b kq - 0 1", "e8g8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", "e8c8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8c8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4K3 b k - 0 1", "e8g8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8"},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/4R1K1 b kq - 0 1", ""},
                                           // Rights the board cannot have are dropped at set-up: the king away from
                                           // its square, or no own rook in the corner.
                                           CastlingCase{"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", ""},
                                           CastlingCase{"4k3/8/8/8/8/8/8/R4K1R w KQ - 0 1", ""},
                                           CastlingCase{"r3k2r/8/8/8/8/8/8/3K4 b KQkq - 0 1", "e8g8 e8c8"},
                                           CastlingCase{"r2k3r/8/8/8/8/8/8/4K3 b kq - 0 1", ""},
                                           CastlingCase{"4k3/8/8/8/8/8/8/4K2B w K - 0 1", ""},
                                           CastlingCase{"r3k2b/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8"}));

TEST_F(MoveGeneration, CastlingCountersAboveOneGrantNothing) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    pos.whiteKingMoved = 2;
    for (const Move& m : legalMoves(pos)) EXPECT_LT(m.type, CastleWhiteShort) << moveText(m);
    pos.whiteKingMoved = 0;
    pos.whiteRookHMoved = 5;
    pos.whiteRookAMoved = 1;
    for (const Move& m : legalMoves(pos)) EXPECT_LT(m.type, CastleWhiteShort) << moveText(m);
}

TEST_F(MoveGeneration, PositionUnchangedAndCountMatches) {
    for (const char* fen : RichPositions) {
        Position pos = positionFromFen(fen);
        pos.score = 321;
        const Position before = pos;
        MoveList list;
        const int n = generateMoves(pos, list);
        EXPECT_EQ(positionDifferences(before, pos), "") << fen;
        EXPECT_EQ(countMoves(pos), n) << fen;
        EXPECT_EQ(positionDifferences(before, pos), "") << fen;
    }
}

TEST_F(MoveGeneration, ListsExactlyTheMovesThatLeaveTheOwnKingSafe) {
    // Every candidate move by the plain piece rules is made on the board: it is
    // listed exactly when the mover's king is not attacked after it, and nothing
    // else is listed.
    auto same = [](const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.type == b.type; };
    for (const char* fen : RichPositions) {
        Position pos = positionFromFen(fen);
        const std::vector<Move> listed = legalMoves(pos);
        const std::vector<Move> candidates = referenceMoves(pos, false);
        for (const Move& m : candidates) {
            Position after = pos;
            makeMove(after, m);
            const int attacked =
                pos.side == 1 ? attackedByBlack(after, after.whiteKing) : attackedByWhite(after, after.blackKing);
            unmakeMove(after);
            const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const Move& l) { return same(l, m); });
            EXPECT_EQ(isListed, attacked == 0) << fen << " " << moveText(m);
        }
        for (const Move& m : listed) {
            const bool isCandidate =
                std::any_of(candidates.begin(), candidates.end(), [&](const Move& c) { return same(c, m); });
            EXPECT_TRUE(isCandidate) << fen << " " << moveText(m);
        }
    }
}

TEST_F(MoveGeneration, AlignmentTableMatchesBoardGeometry) {
    for (Square a = 0; a < BoardSize; ++a) {
        for (Square b = 0; b < BoardSize; ++b) {
            int expected = 0;
            if (isPlayingSquare(a) && isPlayingSquare(b) && a != b) {
                const int rankA = 10 - a / 10, rankB = 10 - b / 10;
                const int fileA = a % 10, fileB = b % 10;
                const int rankDiff = rankA - rankB, fileDiff = fileA - fileB;
                if (rankDiff == 0)
                    expected = 1;
                else if (fileDiff == 0)
                    expected = 10;
                else if (rankDiff == fileDiff)
                    expected = 9;  // a1-h8 direction
                else if (rankDiff == -fileDiff)
                    expected = 11;  // h1-a8 direction
            }
            ASSERT_EQ(alignment[a][b], expected) << "squares " << a << " " << b;
        }
    }
    EXPECT_EQ(alignment[squareOf("a1")][squareOf("h8")], 9);
    EXPECT_EQ(alignment[squareOf("h1")][squareOf("a8")], 11);
}

// Moves of the white queens counted on a plain 8x8 grid, independently of the
// engine: every empty or black-occupied square each queen reaches.
int countQueenMoves(const Position& pos) {
    int count = 0;
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            if (pos.board[10 * (10 - rank) + file + 1] != WhiteQueen) continue;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int df = -1; df <= 1; ++df) {
                    if (dr == 0 && df == 0) continue;
                    for (int r = rank + dr, f = file + df; r >= 1 && r <= 8 && f >= 0 && f < 8; r += dr, f += df) {
                        const Piece p = pos.board[10 * (10 - r) + f + 1];
                        if (p > 0) break;
                        ++count;
                        if (p < 0) break;
                    }
                }
            }
        }
    }
    return count;
}

TEST_F(MoveGeneration, ListIsCappedAtItsSize) {
    Position pos = positionFromFen("kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q4Q1Q/Q6Q/QQQQQQQK w - - 0 1");
    ASSERT_GT(countQueenMoves(pos), MoveListSize);
    // Guard entries behind a list of the exact size show any write past its end.
    struct Guarded {
        MoveList list;
        Move guard[8];
    } guarded;
    for (Move& m : guarded.guard) m = Move{-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(generateMoves(pos, guarded.list), MoveListSize);
    for (const Move& m : guarded.guard) EXPECT_EQ(m.from, -1);
    EXPECT_EQ(countMoves(pos), MoveListSize);
}

// Calls visit with every position of the tree below root to the given depth,
// root included, and the position's list of moves.
void walkTree(const char* fen, int depth, const std::function<void(Position&, const Move*, int)>& visit) {
    Position root = positionFromFen(fen);
    std::function<void(Position&, int)> walk = [&](Position& pos, int left) {
        MoveList list;
        const int n = generateMoves(pos, list);
        visit(pos, list, n);
        if (left == 0) return;
        for (int i = 0; i < n; ++i) {
            Position child = pos;
            makeMove(child, list[i]);
            walk(child, left - 1);
            unmakeMove(child);
        }
    };
    walk(root, depth);
}

// The counter used at the last level of perft counts from square sets outside
// check; it must agree with the list everywhere, odd set-ups included: pawns on
// their own back rank, en-passant squares that no double step made, pins along
// every line, a missing king, positions in check.
TEST_F(MoveGeneration, CountAgreesWithTheListBelowOddPositions) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/2KPp2r/8/8/8/8 w - e6 0 1",  // en passant that uncovers the king
        "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",  // a pawn pinned on a diagonal
        "4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1",  // a pawn pinned on a file
        "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",  // pawns on both back ranks
        "p3k2P/8/8/8/8/8/8/P3K2p b - - 0 1",
        "8/8/8/3pP3/8/8/8/8 w - d6 0 1",    // no kings at all
        "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",  // in check
        "3qk3/8/8/1B6/8/8/8/R3K2R b KQ - 0 1",
    };
    for (const char* fen : fens) {
        walkTree(fen, 2, [&](Position& pos, const Move*, int n) {
            ASSERT_EQ(countMoves(pos), n) << fen << " at ply " << pos.ply;
            // Odd en-passant squares on every rank of the moving side's targets.
            const auto kept = pos.epSquare;
            for (Square ep : {33, 44, 45, 54, 65, 76, 84}) {
                pos.epSquare = ep;
                MoveList other;
                ASSERT_EQ(countMoves(pos), generateMoves(pos, other)) << fen << " ep " << ep;
            }
            pos.epSquare = kept;
        });
    }
}

// A plain move that leaves the check squares and reaches none of them never
// gives check: walked below positions with pins, discoveries, promotions and
// castling, every such move's child is asked whether it is in check.
TEST_F(MoveGeneration, CheckSquaresMissNoCheck) {
    int ruledOut = 0, checks = 0;
    for (const char* fen : RichPositions) {
        walkTree(fen, 2, [&](Position& pos, const Move* list, int n) {
            MoveView view;
            if (inCheck(pos) || !readMoveView(pos, view)) return;
            const CheckSquares squares = readCheckSquares(pos, view);
            for (int i = 0; i < n; ++i) {
                Position child = pos;
                makeMove(child, list[i]);
                const bool gives = inCheck(child) != 0;
                unmakeMove(child);
                checks += gives;
                if (list[i].type != MoveNormal || mayGiveCheck(squares, list[i])) continue;
                ++ruledOut;
                EXPECT_FALSE(gives) << fen << ": " << moveText(list[i]) << " at ply " << pos.ply;
            }
        });
    }
    EXPECT_GT(ruledOut, 10000);
    EXPECT_GT(checks, 1000);
}

// The search asks about a few moves without listing them all: the moves from
// one square to another, and the captures of some kinds of pieces. Below
// positions with pins, promotions, castling and en passant, both must give
// exactly the moves of the list that they stand for: the moves between two
// squares in the list's order, the captures as a set. En passant takes no
// piece from the square it goes to and is no capture of a kind.
TEST_F(MoveGeneration, MovesBetweenAndCapturesOfMatchTheList) {
    auto text = [](const Move& m) {
        return moveText(m) + "/" + std::to_string(m.captured) + "/" + std::to_string(m.type);
    };
    std::vector<const char*> fens(std::begin(RichPositions), std::end(RichPositions));
    for (const char* odd : {
             "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",  // pawns on both back ranks
             "p3k2P/8/8/8/8/8/8/P3K2p b - - 0 1",
             "4k3/8/8/8/1b6/2P5/8/4K3 w - - 0 1",  // a pawn pinned on a diagonal takes its pinner
             "4k3/8/3q4/8/1b3n2/2P5/3R4/R1B1K3 w - - 0 1",
         })
        fens.push_back(odd);
    int pairs = 0, captures = 0;
    for (const char* fen : fens) {
        walkTree(fen, 2, [&](Position& pos, const Move* list, int n) {
            MoveView view;
            if (inCheck(pos) || !readMoveView(pos, view)) return;
            const Position before = pos;
            // Every pair of squares a move joins, and a few that none does.
            std::vector<std::pair<Square, Square>> asked;
            for (int i = 0; i < n; ++i) asked.emplace_back(list[i].from, list[i].to);
            for (Square s : {21, 45, 55, 98}) asked.emplace_back(view.king, s), asked.emplace_back(s, view.king);
            for (const auto& [from, to] : asked) {
                std::vector<std::string> expected, got;
                for (int i = 0; i < n; ++i)
                    if (list[i].from == from && list[i].to == to) expected.push_back(text(list[i]));
                MoveList between;
                const int k = generateMovesBetween(pos, view, from, to, between);
                for (int i = 0; i < k; ++i) got.push_back(text(between[i]));
                ASSERT_EQ(got, expected) << fen << " at ply " << pos.ply << ": " << from << " to " << to;
                ++pairs;
            }
            for (uint32_t kinds = 0; kinds < 64; kinds += 2) {
                std::multiset<std::string> expected, got;
                for (int i = 0; i < n; ++i) {
                    const Piece victim = pos.board[list[i].to];
                    if (victim != 0 && (kinds >> (victim < 0 ? -victim : victim) & 1)) expected.insert(text(list[i]));
                }
                MoveList found;
                const int k = generateCapturesOf(pos, view, kinds, found);
                for (int i = 0; i < k; ++i) got.insert(text(found[i]));
                ASSERT_EQ(got, expected) << fen << " at ply " << pos.ply << ", kinds " << kinds;
                captures += k;
            }
            ASSERT_EQ(positionDifferences(before, pos), "") << fen;
        });
    }
    EXPECT_GT(pairs, 10000);
    EXPECT_GT(captures, 10000);
}

// The list the search orders comes with each move's plain ordering score:
// the same moves as the plain list, in its order, each scored as plainOrder
// scores it, en passant, castling and promotions among them; with the view or
// without it, in check or not.
TEST_F(MoveGeneration, ScoredListIsThePlainListWithPlainOrders) {
    int scored = 0;
    for (const char* fen : RichPositions) {
        walkTree(fen, 2, [&](Position& pos, const Move* list, int n) {
            MoveView view;
            const bool viewRead = readMoveView(pos, view);
            for (const bool withView : {false, true}) {
                if (withView && !viewRead) continue;
                MoveList ordered;
                const int k = generateScoredMoves(pos, withView ? &view : nullptr, ordered, inCheck(pos));
                ASSERT_EQ(k, n) << fen;
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(moveText(ordered[i]), moveText(list[i])) << fen << " at ply " << pos.ply;
                    ASSERT_EQ(ordered[i].type, list[i].type);
                    ASSERT_EQ(ordered[i].captured, list[i].captured);
                    ASSERT_EQ(ordered[i].order, plainOrder(pos, list[i])) << fen << ": " << moveText(list[i]);
                    ++scored;
                }
            }
        });
    }
    EXPECT_GT(scored, 100000);
}

// Without the other king on its square nothing is ruled out.
TEST_F(MoveGeneration, CheckSquaresHoldEverySquareWithoutTheOtherKing) {
    Position pos = positionFromFen("8/8/8/8/8/8/8/R3K3 w - - 0 1");
    MoveView view;
    ASSERT_TRUE(readMoveView(pos, view));
    const CheckSquares squares = readCheckSquares(pos, view);
    EXPECT_EQ(squares.leaving, ~uint64_t{0});
    EXPECT_EQ(squares.reaching, ~uint64_t{0});
}

}  // namespace
