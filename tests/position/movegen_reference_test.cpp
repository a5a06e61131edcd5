// The move list against a plain reference generator: every candidate move in the
// generator's fixed order, each tried on a copy of the board and kept when the
// plain attack test finds the mover's king safe. Compared move by move, all
// fields, over the perft suite and the positions reached from it, and over odd
// set-ups.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "testsupport.h"

namespace {

// The perft suite file, one position a line with its counts after the FEN.
constexpr const char* PerftSuiteText =
#include "perftsuite.inc"
    ;

std::vector<std::string> suiteFens() {
    std::vector<std::string> fens;
    std::istringstream in(PerftSuiteText);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(';');
        if (end != std::string::npos && end > 0) fens.push_back(line.substr(0, end));
    }
    return fens;
}

// The board after the move, king squares following the king; castling is not
// needed here (its squares are tested before the move).
Position afterOnBoard(const Position& pos, const Move& m, int us) {
    Position after = pos;
    BoardCell* b = after.board;
    if (m.type == EnPassant) b[m.to + 10 * us] = 0;
    b[m.to] = b[m.from];
    b[m.from] = 0;
    if (b[m.to] == 6 * us) (us == 1 ? after.whiteKing : after.blackKing) = m.to;
    return after;
}

bool attackedByOpponent(const Position& pos, Square s, int us) {
    return us == 1 ? attackedByBlack(pos, s) != 0 : attackedByWhite(pos, s) != 0;
}

std::vector<Move> referenceMoves(const Position& pos) {
    const int us = pos.side;
    const BoardCell* b = pos.board;
    const Square king = us == 1 ? pos.whiteKing : pos.blackKing;
    const bool kingOnBoard = isPlayingSquare(king) && b[king] == 6 * us;
    const bool checked = attackedByOpponent(pos, king, us);
    auto enemy = [&](Piece p) { return p * us < 0 && p * us > -6; };  // never the king
    std::vector<Move> moves;
    auto add = [&](Square from, Square to, Piece captured, int32_t type) {
        Move m{};
        m.from = from, m.to = to, m.captured = captured, m.type = type;
        if (moves.size() < MoveListSize) moves.push_back(m);
    };
    auto legal = [&](Square from, Square to, int32_t type) {
        Move m{};
        m.from = from, m.to = to, m.type = type;
        const Position after = afterOnBoard(pos, m, us);
        const Square k = us == 1 ? after.whiteKing : after.blackKing;
        return !attackedByOpponent(after, k, us);
    };

    // Castling, short then long: counters at zero, the rook in its corner, the
    // squares between empty, the king not in check and not passing an attacked square.
    const int32_t kingMoved = us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingOnBoard && kingMoved == 0 && !checked) {
        const Square home = us == 1 ? SquareE1 : SquareE8;
        struct Wing {
            int32_t rookMoved;
            Square corner;
            std::vector<int> between, passed;
            int32_t type;
        };
        const Wing wings[2] = {
            {us == 1 ? pos.whiteRookHMoved : pos.blackRookHMoved, home + 3, {1, 2}, {1, 2},
             us == 1 ? CastleWhiteShort : CastleBlackShort},
            {us == 1 ? pos.whiteRookAMoved : pos.blackRookAMoved, home - 4, {-1, -2, -3}, {-1, -2},
             us == 1 ? CastleWhiteLong : CastleBlackLong},
        };
        for (const Wing& w : wings) {
            bool ok = w.rookMoved == 0 && b[w.corner] == 4 * us;
            for (int d : w.between) ok = ok && b[home + d] == 0;
            for (int d : w.passed) ok = ok && legal(king, home + d, MoveNormal);
            if (ok) add(home, home + 2 * w.passed[0], 0, w.type);
        }
    }

    // The king's steps.
    if (kingOnBoard) {
        for (int step : {1, -1, 10, -10, 9, -9, 11, -11}) {
            const Square t = king + step;
            if ((b[t] == 0 || enemy(b[t])) && legal(king, t, MoveNormal)) add(king, t, b[t], MoveNormal);
        }
    }

    // Every other piece, White from h1 towards a8, Black from a8 towards h1.
    for (int i = 0; i < 78; ++i) {
        const Square s = us == 1 ? 98 - i : 21 + i;
        if (!isPlayingSquare(s)) continue;
        const Piece p = b[s] * us;
        auto tryTo = [&](Square t, int32_t type) {
            if (legal(s, t, type)) add(s, t, type == EnPassant ? -us : b[t], type);
        };
        if (p == 1) {
            const int forward = -10 * us;
            const int rank = us == 1 ? 10 - s / 10 : s / 10 - 1;  // from the own side
            // Captures towards h first for White, towards a first for Black.
            const Square captures[2] = {s + forward + us, s + forward - us};
            if (rank >= 7) {
                const int32_t queen = us == 1 ? PromoteWhiteQueen : PromoteBlackQueen;
                std::vector<Square> targets;
                if (b[s + forward] == 0) targets.push_back(s + forward);
                for (Square t : captures)
                    if (enemy(b[t])) targets.push_back(t);
                for (Square t : targets)
                    if (legal(s, t, MoveNormal))
                        for (int k = 0; k < 4; ++k) add(s, t, b[t], queen + k);
                continue;
            }
            if (b[s + forward] == 0) {
                tryTo(s + forward, MoveNormal);
                if (rank <= 2 && b[s + 2 * forward] == 0) tryTo(s + 2 * forward, MoveNormal);
            }
            const Square ep = pos.epSquare;
            // Any en-passant square beyond the middle ranks is taken as it is.
            const bool epRank = us == 1 ? ep < 49 : ep > 70;
            for (Square t : captures) {
                if (enemy(b[t])) tryTo(t, MoveNormal);
                if (t == ep && b[t] == 0 && epRank) tryTo(t, EnPassant);
            }
        } else if (p == 2) {
            for (int step : {19, -19, 8, -8, 12, -12, 21, -21})
                if (b[s + step] == 0 || enemy(b[s + step])) tryTo(s + step, MoveNormal);
        } else if (p >= 3 && p <= 5) {
            // Rook lines, then bishop lines; a queen has both.
            constexpr int Steps[8] = {1, -1, 10, -10, 9, 11, -11, -9};
            for (int k = p == 3 ? 4 : 0; k < (p == 4 ? 4 : 8); ++k) {
                const int step = Steps[k];
                Square t = s + step;
                for (; b[t] == 0; t += step) tryTo(t, MoveNormal);
                if (enemy(b[t])) tryTo(t, MoveNormal);
            }
        }
    }
    return moves;
}

std::string describe(const std::vector<Move>& moves) {
    std::ostringstream out;
    for (const Move& m : moves) out << " " << moveText(m) << "/" << m.captured << "/" << m.type;
    return out.str();
}

// Compares the generator with the reference on the position and on those reached
// from it, to the given depth; also with en-passant squares that no double step
// left, on every rank. Returns false after the first difference.
bool agreesBelow(Position& pos, int depth, const std::string& root) {
    const auto compare = [&]() {
        MoveList list;
        const int n = generateMoves(pos, list);
        const std::vector<Move> generated(list, list + n);
        const std::string expected = describe(referenceMoves(pos));
        EXPECT_EQ(describe(generated), expected) << root << " at ply " << pos.ply << " ep " << pos.epSquare;
        return describe(generated) == expected;
    };
    if (!compare()) return false;
    const auto kept = pos.epSquare;
    for (Square ep : {33, 44, 45, 54, 65, 76, 84}) {
        pos.epSquare = static_cast<int16_t>(ep);
        if (!compare()) return false;
    }
    pos.epSquare = kept;
    if (depth == 0) return true;
    MoveList list;
    const int n = generateMoves(pos, list);
    for (int i = 0; i < n; ++i) {
        Position child = pos;
        makeMove(child, list[i]);
        const bool ok = agreesBelow(child, depth - 1, root);
        unmakeMove(child);
        if (!ok) return false;
    }
    return true;
}

class MoveListReference : public EngineTest {};

TEST_F(MoveListReference, PerftSuiteAndTheMovesBelow) {
    const std::vector<std::string> fens = suiteFens();
    ASSERT_FALSE(fens.empty());
    for (const std::string& fen : fens) {
        Position pos = positionFromFen(fen.c_str());
        agreesBelow(pos, 2, fen);
    }
}

TEST_F(MoveListReference, OddSetUps) {
    const char* fens[] = {
        "8/8/8/3pP3/8/8/8/8 w - d6 0 1",  // no kings
        "8/8/8/3pP3/8/8/8/4K3 b - - 0 1",  // Black without a king
        "4k3/8/8/8/8/8/8/8 w - - 0 1",  // White without a king
        "8/8/8/3kK3/8/8/8/8 w - - 0 1",  // kings side by side
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",  // the other king left in check
        "4k3/8/8/Q7/8/5n2/8/r3K3 w - - 0 1",  // double check
        "4k3/8/8/8/1b6/8/8/r3K2R w K - 0 1",  // double check by slider and bishop
        "3qk3/8/8/1B6/8/8/8/R3K2R b KQ - 0 1",
        "4k3/8/8/2KPp2r/8/8/8/8 w - e6 0 1",  // en passant that uncovers the king
        "b3k3/8/8/3pP3/8/8/6K1/8 w - d6 0 1",
        "4k3/8/8/KPp4r/8/8/8/8 w - c6 0 1",
        "8/8/8/8/k2pP2Q/8/8/3K4 b - e3 0 1",
        "8/8/3k4/8/2pP4/8/B7/3K4 b - d3 0 1",  // en passant out of check by the pawn taken
        "8/8/8/8/1k1pP3/8/8/4K3 b - e3 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",  // castling through attacked squares
        "r3k2r/8/8/8/8/8/3q4/R3K2R w KQkq - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "1r2k2r/8/8/8/8/8/6Q1/R3K2R b KQk - 0 1",
        "r3k2r/8/8/8/6b1/8/8/R3K2R w KQkq - 0 1",
        "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 7 20",  // promotions, both sides
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - - 0 1",
        "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",  // pawns on both back ranks
        "p3k2P/8/8/8/8/8/8/P3K2p b - - 0 1",
        "4k3/8/8/8/8/1N6/8/r3K3 w - - 0 1",  // single checks: capture, block, step
        "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",
        "4k3/8/8/8/7b/8/3NB3/1R2K3 w - - 0 1",
        "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1",
        "4k3/8/5N2/8/8/8/8/4K3 b - - 0 1",
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // mate
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
        "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",  // pins on every kind of line
        "4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1",
        "4k3/8/8/q2PK3/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/2q5/3Q4/4K3 w - - 0 1",
        "7k/8/8/8/8/8/8/4K3 w - - 0 1",
    };
    for (const char* fen : fens) {
        Position pos = positionFromFen(fen);
        agreesBelow(pos, 2, fen);
    }
    // More moves than the list holds.
    const char* queens = "kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q4Q1Q/Q6Q/QQQQQQQK w - - 0 1";
    Position pos = positionFromFen(queens);
    agreesBelow(pos, 1, queens);
}

}  // namespace
