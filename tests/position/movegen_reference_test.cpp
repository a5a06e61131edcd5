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
#include "referencemoves.h"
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
        "8/8/8/3pP3/8/8/8/8 w - d6 0 1",      // no kings
        "8/8/8/3pP3/8/8/8/4K3 b - - 0 1",     // Black without a king
        "4k3/8/8/8/8/8/8/8 w - - 0 1",        // White without a king
        "8/8/8/3kK3/8/8/8/8 w - - 0 1",       // kings side by side
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",    // the other king left in check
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
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                 // stalemate
        "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",                              // pins on every kind of line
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
