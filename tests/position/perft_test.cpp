// Perft: leaf counts of published positions and the walk's cumulative sums.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "position/makemove.h"
#include "position/perft.h"
#include "testsupport.h"

namespace {

// Checks perft move counting three ways: leaf counts against a table of known numbers, cumulative
// totals against sums of those numbers, and counts split by child against a plain serial recount.
// The table test also checks that counting leaves the position, undoTop and searchPly as they
// were. The split counts run on several thread counts with a polled callback, driven by two
// file-level counters that each run must reset first.
class Perft : public EngineTest {};

// P(depth), the count the console's perft command prints.
uint64_t leafCount(const Position& pos, int depth) { return perftLeaves(pos, depth); }

struct PerftCase {
    const char* fen;
    // Index i holds the count for depth i + 1, so counts[2] = 8902 for the start position is its
    // depth 3.
    std::vector<uint64_t> counts;  // depth 1, 2, ...
};

// GoogleTest finds this by argument lookup and prints the FEN for a failing case instead of the
// struct's raw bytes.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.fen; }

class PerftTable : public EngineTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTable, PublishedCounts) {
    const PerftCase& c = GetParam();
    Position pos = positionFromFen(c.fen);
    // Kept so that a move made but not fully taken back during counting shows up as a difference
    // after the loop.
    const Position before = pos;
    for (size_t i = 0; i < c.counts.size(); ++i) {
        EXPECT_EQ(leafCount(pos, static_cast<int>(i + 1)), c.counts[i]) << c.fen << " depth " << i + 1;
    }
    EXPECT_EQ(positionDifferences(before, pos), "");
    EXPECT_EQ(undoTop, 0);
    EXPECT_EQ(searchPly, 0);
}

// The fourth and fifth rows are one position with colours swapped, so their counts must agree. The
// last two have no legal move, one by checkmate and one by stalemate, and must give 0 at every
// depth.
INSTANTIATE_TEST_SUITE_P(
    Positions, PerftTable,
    ::testing::Values(
        PerftCase{StartPositionText, {20, 400, 8902, 197281}},
        PerftCase{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862}},
        PerftCase{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
        PerftCase{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467}},
        PerftCase{"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", {6, 264, 9467}},
        PerftCase{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
        PerftCase{"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890}},
        PerftCase{"8/8/8/8/8/8/6k1/4K2R w K - 0 1", {12, 38, 564, 2219}},
        PerftCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744}},
        PerftCase{"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", {24, 496, 9483}},
        PerftCase{"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", {10, 25, 268, 926}},
        PerftCase{"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", {15, 126, 1928}},
        PerftCase{"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", {0, 0, 0}},
        PerftCase{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {0, 0, 0}}));

TEST_F(Perft, TotalsAreCumulativeCounts) {
    // The total to a depth is P(1) + ... + P(depth), the count perft2 prints.
    const Position pos = startPosition();
    EXPECT_EQ(perftTotal(pos, 1), 20u);
    EXPECT_EQ(perftTotal(pos, 3), 20u + 400u + 8902u);
    EXPECT_EQ(perftTotal(pos, 4), 20u + 400u + 8902u + 197281u);
    EXPECT_EQ(perftLeaves(pos, 1), 20u);
    EXPECT_EQ(perftLeaves(pos, 4), 197281u);
}

// The caller's look at its input, which says stop at its given call.
int interruptionCalls = 0;
// With 0 the callback never says stop, because the call counter is raised before the comparison
// and starts at 1.
int interruptAtCall = 0;
bool interruptWhenDue() { return ++interruptionCalls == interruptAtCall; }

TEST_F(Perft, ChildrenOnThreadsAreEachChildsCount) {
    for (const char* fen : RichPositions) {
        Position pos = positionFromFen(fen);
        MoveList list;
        const int n = generateMoves(pos, list);
        for (const bool total : {false, true}) {
            // Depth 3 shares out the children alone, depth 4 their replies too.
            for (const int depth : {2, 3, 4}) {
                uint64_t expected[MoveListSize];
                for (int i = 0; i < n; ++i) {
                    Position child = pos;
                    makeMove(child, list[i]);
                    // The child is already one ply down, hence depth - 1. Totals leave out the
                    // move leading to the child: from the start position at depth 3 they would add
                    // up to 400 + 8902 = 9302, not 9322.
                    expected[i] = total ? perftTotal(child, depth - 1) : perftLeaves(child, depth - 1);
                    unmakeMove(child);
                }
                for (const int threads : {1, 2, 5}) {
                    uint64_t counts[MoveListSize];
                    interruptionCalls = 0, interruptAtCall = 0;
                    // A fatal assertion, since counts starts uninitialised and is only worth
                    // comparing after a completed run.
                    ASSERT_TRUE(perftChildren(pos, list, n, depth, total, threads, interruptWhenDue, counts));
                    for (int i = 0; i < n; ++i)
                        EXPECT_EQ(counts[i], expected[i]) << fen << " depth " << depth << " total " << total
                                                          << " threads " << threads << " child " << i;
                }
            }
        }
        EXPECT_EQ(undoTop, 0);
    }
}

// A count of hours ends on the caller's first "stop", on every thread: the
// call returns, and says it was interrupted.
TEST_F(Perft, AnInterruptionEndsEveryThreadsCount) {
    Position pos = startPosition();
    MoveList list;
    const int n = generateMoves(pos, list);
    for (const int threads : {1, 4}) {
        for (const int atCall : {1, 3}) {
            uint64_t counts[MoveListSize];
            interruptionCalls = 0, interruptAtCall = atCall;
            EXPECT_FALSE(perftChildren(pos, list, n, 10, false, threads, interruptWhenDue, counts))
                << threads << " threads, at call " << atCall;
            // Equality also proves that the callback is not asked again once it has returned true.
            EXPECT_EQ(interruptionCalls, atCall) << threads << " threads";
        }
    }
}

}  // namespace
