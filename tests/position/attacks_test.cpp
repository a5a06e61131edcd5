// Attack tests, inCheck and the probes that try one move and put the board back.
#include <gtest/gtest.h>

#include "position/attacks.h"
#include "position/makemove.h"
#include "testsupport.h"

namespace {

class Attacks : public EngineTest {};

// Whether the piece on s takes part in the attack on target: without it the
// square is no longer attacked.
bool isEnemyAttacker(Position& pos, Square s, Square target) {
    const Piece kept = pos.board[s];
    const int side = kept > 0 ? 1 : -1;
    pos.board[s] = 0;
    const int rest = side == 1 ? attackedByWhite(pos, target) : attackedByBlack(pos, target);
    pos.board[s] = kept;
    return rest == 0;
}

struct AttackCase {
    const char* fen;
    const char* square;
    int byBlack;
    int byWhite;
};

void PrintTo(const AttackCase& c, std::ostream* out) { *out << c.fen << " " << c.square; }

class AttackTable : public EngineTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTable, AttackedBy) {
    const AttackCase& c = GetParam();
    const Position pos = positionFromFen(c.fen);
    const Position before = pos;
    EXPECT_EQ(attackedByBlack(pos, squareOf(c.square)), c.byBlack) << c.fen << " " << c.square;
    EXPECT_EQ(attackedByWhite(pos, squareOf(c.square)), c.byWhite) << c.fen << " " << c.square;
    EXPECT_EQ(positionDifferences(before, pos), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTable,
    ::testing::Values(
        // Pawns take diagonally forward only; a pawn straight ahead attacks nothing.
        AttackCase{"7k/8/8/8/8/4p3/4K3/8 w - - 0 1", "e2", 0, 0},
        AttackCase{"7k/8/8/8/8/3p4/4K3/8 w - - 0 1", "e2", 1, 0},
        AttackCase{"7k/8/8/8/8/5p2/4K3/8 w - - 0 1", "e2", 1, 0},
        AttackCase{"7k/8/8/8/8/8/4K3/3p4 w - - 0 1", "e2", 0, 0},
        AttackCase{"8/8/4k3/4P3/8/8/8/K7 b - - 0 1", "e6", 0, 0},
        AttackCase{"8/8/4k3/3P4/8/8/8/K7 b - - 0 1", "e6", 0, 1},
        AttackCase{"8/8/4k3/5P2/8/8/8/K7 b - - 0 1", "e6", 0, 1},
        // A rook sees along an empty file, not through a piece of either colour.
        AttackCase{"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e1", 1, 0},
        AttackCase{"4r2k/8/8/4p3/8/8/8/4K3 w - - 0 1", "e1", 0, 0},
        AttackCase{"4r2k/8/8/4P3/8/8/8/4K3 w - - 0 1", "e1", 0, 0},
        AttackCase{"7k/8/8/8/8/8/8/r3K3 w - - 0 1", "e1", 1, 0},
        // The long diagonal: open, then closed by a white pawn.
        AttackCase{"7q/8/8/8/8/8/8/K6k w - - 0 1", "a1", 1, 0},
        AttackCase{"7q/8/8/8/3P4/8/8/K6k w - - 0 1", "a1", 0, 0},
        // Bishops only diagonally, rooks only straight, queens both.
        AttackCase{"7k/8/8/8/8/8/4b3/4K3 w - - 0 1", "e1", 0, 0},
        AttackCase{"7k/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1", 0, 0},
        AttackCase{"7k/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1", 1, 0},
        AttackCase{"7k/8/8/8/8/8/4q3/4K3 w - - 0 1", "e1", 1, 0},
        AttackCase{"7K/8/8/8/8/8/8/1B5k b - - 0 1", "e4", 0, 1},
        // Knights from every one of their eight squares, and not from others.
        AttackCase{"7k/8/8/3n4/8/8/8/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/5n2/8/8/8/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/2n5/8/8/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/6n1/8/8/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/8/8/2n5/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/8/8/6n1/K7 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/8/8/8/K2n4 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/8/8/8/K4n2 w - - 0 1", "e3", 1, 0},
        AttackCase{"7k/8/8/8/4n3/8/8/K7 w - - 0 1", "e3", 0, 0},
        AttackCase{"7k/8/8/8/3n4/8/8/K7 w - - 0 1", "e3", 0, 0}, AttackCase{"k7/8/8/8/8/8/8/6NK w - - 0 1", "f3", 0, 1},
        // The king's eight neighbours, and a square two steps away.
        AttackCase{"8/8/8/3k4/8/8/8/K7 w - - 0 1", "e4", 1, 0}, AttackCase{"8/8/8/3k4/8/8/8/K7 w - - 0 1", "c6", 1, 0},
        AttackCase{"8/8/8/3k4/8/8/8/K7 w - - 0 1", "d4", 1, 0}, AttackCase{"8/8/8/3k4/8/8/8/K7 w - - 0 1", "f5", 0, 0},
        // Nothing wraps around the board edge.
        AttackCase{"7k/8/8/r7/8/8/8/K7 w - - 0 1", "h4", 0, 0}, AttackCase{"7k/8/8/8/r7/8/8/K7 w - - 0 1", "h4", 1, 0},
        AttackCase{"7k/8/8/n7/8/8/8/K7 w - - 0 1", "h5", 0, 0}, AttackCase{"7k/8/8/8/p7/8/8/K7 w - - 0 1", "h3", 0, 0},
        AttackCase{"7k/8/8/b7/8/8/8/K7 w - - 0 1", "h3", 0, 0}, AttackCase{"K7/8/8/8/8/8/8/7q w - - 0 1", "a2", 0, 0}));

TEST_F(Attacks, InCheckLooksAtTheSideToMove) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    EXPECT_EQ(inCheck(pos), 1);
    pos.side = -1;
    EXPECT_EQ(inCheck(pos), 0);
    pos = positionFromFen("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
    EXPECT_EQ(inCheck(pos), 0);
    pos = positionFromFen("R3k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(inCheck(pos), 1);
}

// A probe tries one move of the side to move on the board and says whether it
// leaves that side's king attacked; the board is back as it was afterwards.
struct ProbeCase {
    const char* fen;
    bool king;  // probed as a king's step, else as any other move
    const char* from;
    const char* to;
    int attacked;
};

TEST_F(Attacks, ProbesSayWhetherTheKingIsLeftAttackedAndPutTheBoardBack) {
    const ProbeCase cases[] = {
        // A king stepping back along a rook's line stays attacked: its old
        // square no longer shields the new one.
        {"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", true, "e2", "e1", 1},
        {"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", true, "e2", "d1", 0},
        {"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", true, "e2", "e3", 1},
        {"8/4k3/8/8/8/8/8/K3R3 b - - 0 1", true, "e7", "e8", 1},
        {"8/4k3/8/8/8/8/8/K3R3 b - - 0 1", true, "e7", "f8", 0},
        // Taking a defended piece is refused, taking an undefended one allowed.
        {"7k/8/8/8/8/4r3/4r3/4K3 w - - 0 1", true, "e1", "e2", 1},
        {"7k/8/8/8/8/8/4r3/4K3 w - - 0 1", true, "e1", "e2", 0},
        // A pinned piece that leaves its line uncovers the king; a free one does not.
        {"4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1", false, "d2", "f3", 1},
        {"4k3/8/8/8/8/8/3N4/4K3 w - - 0 1", false, "d2", "f3", 0},
        {"4k3/4r3/8/8/8/8/8/4R1K1 b - - 0 1", false, "e7", "d7", 1},
        {"4k3/4r3/8/8/8/8/8/4R1K1 b - - 0 1", false, "e7", "e1", 0},
        // Taking en passant clears both pawns from the rank and opens it to the
        // rook; the plain push leaves the other pawn as a shield.
        {"4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1", false, "b5", "c6", 1},
        {"4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1", false, "b5", "b6", 0},
        {"8/8/8/8/R4pPk/8/8/4K3 b - g3 0 1", false, "f4", "g3", 1},
    };
    for (const ProbeCase& c : cases) {
        Position pos = positionFromFen(c.fen);
        const Position before = pos;
        const Square from = squareOf(c.from), to = squareOf(c.to);
        const int attacked = pos.side == 1 ? (c.king ? probeWhiteKing(pos, to, from) : probeWhiteMove(pos, to, from))
                                           : (c.king ? probeBlackKing(pos, to, from) : probeBlackMove(pos, to, from));
        EXPECT_EQ(attacked, c.attacked) << c.fen << " " << c.from << c.to;
        EXPECT_EQ(positionDifferences(before, pos), "") << c.fen << " " << c.from << c.to;
    }
}

TEST_F(Attacks, ProbesOfEveryLegalMoveLeaveThePositionEqual) {
    for (const char* fen : RichPositions) {
        Position pos = positionFromFen(fen);
        const Position before = pos;
        for (const Move& m : legalMoves(pos)) {
            const Piece mover = pos.board[m.from];
            int answer = 0;
            if (mover == WhiteKing)
                answer = probeWhiteKing(pos, m.to, m.from);
            else if (mover == BlackKing)
                answer = probeBlackKing(pos, m.to, m.from);
            else if (mover > 0)
                answer = probeWhiteMove(pos, m.to, m.from);
            else
                answer = probeBlackMove(pos, m.to, m.from);
            EXPECT_EQ(answer, 0) << fen << " " << moveText(m);
            ASSERT_EQ(positionDifferences(before, pos), "") << fen << " " << moveText(m);
        }
    }
}

// checkAfterMove, and checkBeforeMove where it answers, against the full test
// after every move three plies deep from the rich positions: direct checks by
// every kind of piece, checks uncovered along every kind of line, a piece that
// moves along the line it uncovers, promotions that give check, and castling
// and en passant, which take the full test.
TEST_F(Attacks, CheckAfterMoveAgreesWithTheFullTest) {
    int checks = 0, uncovered = 0, answeredBefore = 0, checksBefore = 0;
    std::function<void(Position&, int)> walk = [&](Position& pos, int plies) {
        for (const Move& m : legalMoves(pos)) {
            const int moverSide = pos.side;
            const Square king = moverSide == 1 ? pos.blackKing : pos.whiteKing;
            const int before = checkBeforeMove(pos, m);
            makeMove(pos, m);
            const int full = inCheck(pos);
            ASSERT_EQ(checkAfterMove(pos, m), full) << moveText(m) << " after " << plies << " plies left";
            if (before >= 0) {
                ASSERT_EQ(before, full) << moveText(m) << " before, " << plies << " plies left";
                ++answeredBefore;
                checksBefore += full;
            }
            checks += full;
            // Uncovered: the piece that moved does not attack the king itself.
            if (full && !isEnemyAttacker(pos, m.to, king)) ++uncovered;
            if (plies > 1) walk(pos, plies - 1);
            unmakeMove(pos);
        }
    };
    std::vector<const char*> fens(std::begin(RichPositions), std::end(RichPositions));
    // En passant that uncovers a bishop's line through the pawn taken, and
    // castling whose rook gives check.
    fens.push_back("k7/8/8/3pP3/8/5B2/8/4K3 w - d6 0 1");
    fens.push_back("5k2/8/8/8/8/8/8/4K2R w K - 0 1");
    for (const char* fen : fens) {
        Position pos = positionFromFen(fen);
        walk(pos, 3);
        if (HasFailure()) return;
    }
    // The walk met both kinds of check, so both halves of the test were asked,
    // and the test before the move answered for most moves and checks.
    EXPECT_GT(checks, 1000);
    EXPECT_GT(uncovered, 10);
    EXPECT_GT(answeredBefore, 100000);
    EXPECT_GT(checksBefore, checks / 2);
}

}  // namespace
