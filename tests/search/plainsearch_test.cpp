// The search against its plain form: every move scored, the whole list sorted,
// every child made on the board and searched, one after the other. The search
// skips the sort where the order cannot matter, scores the leaves of a node
// without making their moves and settles children that end at their null move
// without visiting them; whatever it skips, it must leave every record as the
// plain form leaves it: score, node count, countdowns, lines, killers, best
// moves, the last raised score and the undo entries above the game.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../position/testsupport.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

// Where the plain form's countdowns first ran out: one more than the node count
// at the entry that found each below zero, 0 while they have not.
uint64_t plainPollAt = 0, plainReportAt = 0;

// The search as it reads without shortcuts. A node's entry only counts the
// countdowns down, noting where they first run out.
int plainSearch(int alpha, int beta, Position pos, int depth, PvLine& line) {
    if (--searchState.reportCountdown < 0 && plainReportAt == 0) plainReportAt = searchState.nodeCount + 1;
    if (--searchState.pollCountdown < 0 && plainPollAt == 0) plainPollAt = searchState.nodeCount + 1;
    line.count = 0;
    if (depth <= 0) return evaluate(pos);
    if (searchPly < 0 || searchPly >= MaxPly) return evaluate(pos);
    const int checked = inCheck(pos);

    PvLine local;
    local.count = 0;
    if (!checked && endgameMode == 0) {
        pos.side = -pos.side;
        const int score = -plainSearch(-beta, -alpha, pos, depth - 4, local);
        pos.side = -pos.side;
        if (score > beta) return beta;
    }

    MoveList list;
    const int n = generateMoves(pos, list);
    if (n == 0) return checked ? searchPly - MateValue : 0;
    scoreMoves(list, n, pos);
    sortMoves(list, n);
    const int ply = searchPly;
    for (int rank = 0; rank < n; ++rank) {
        const Move& move = list[n - 1 - rank];
        if (depth == searchState.iterationDepth) {
            searchState.currentRootMoveNumber = rank + 1;
            searchState.currentRootMove = move;
            searchState.rootMoveCount = n;
        }
        makeMove(pos, move);
        ++searchState.nodeCount;
        const int score = -plainSearch(-beta, -alpha, pos, depth - 1, local);
        unmakeMove(pos);
        if (score >= beta && searchState.nodeCount > static_cast<uint64_t>(n)) {
            if (move.captured == 0) searchState.killerSecond[ply] = searchState.killerFirst[ply];
            searchState.killerFirst[ply] = move;
            return beta;
        }
        if (score > alpha) {
            line.moves[0] = move;
            const int32_t copied = local.count < MaxPly - 1 ? local.count : MaxPly - 1;
            for (int32_t k = 0; k < copied; ++k) line.moves[k + 1] = local.moves[k];
            line.count = copied + 1;
            searchState.lastAlphaScore = score;
            Move& best = searchState.bestAtPly[ply];
            best.from = move.from, best.to = move.to, best.captured = move.captured, best.type = move.type;
            alpha = score;
        }
    }
    return alpha;
}

// Everything a search leaves behind that a later search or a front end reads.
struct Trace {
    int score;
    SearchState state;
    Move undo[UndoSearchReserve];
};

std::string describe(const Move& m) {
    return std::to_string(m.from) + "-" + std::to_string(m.to) + " c" + std::to_string(m.captured) + " t" +
           std::to_string(m.type) + " o" + std::to_string(m.order);
}

void expectSameMove(const Move& plain, const Move& fast, const std::string& where) {
    EXPECT_EQ(describe(fast), describe(plain)) << where;
}

void expectSameTrace(const Trace& plain, const Trace& fast, const std::string& what) {
    EXPECT_EQ(fast.score, plain.score) << what;
    EXPECT_EQ(fast.state.nodeCount, plain.state.nodeCount) << what;
    EXPECT_EQ(fast.state.lastAlphaScore, plain.state.lastAlphaScore) << what;
    EXPECT_EQ(fast.state.reportCountdown, plain.state.reportCountdown) << what;
    EXPECT_EQ(fast.state.pollCountdown, plain.state.pollCountdown) << what;
    ASSERT_EQ(fast.state.rootLine.count, plain.state.rootLine.count) << what;
    for (int k = 0; k < plain.state.rootLine.count; ++k)
        expectSameMove(plain.state.rootLine.moves[k], fast.state.rootLine.moves[k],
                       what + " line " + std::to_string(k));
    for (int ply = 0; ply < MaxPly; ++ply) {
        const std::string at = what + " ply " + std::to_string(ply);
        expectSameMove(plain.state.killerFirst[ply], fast.state.killerFirst[ply], at + " first killer");
        expectSameMove(plain.state.killerSecond[ply], fast.state.killerSecond[ply], at + " second killer");
        expectSameMove(plain.state.bestAtPly[ply], fast.state.bestAtPly[ply], at + " best");
    }
    for (int k = 0; k < UndoSearchReserve; ++k) {
        expectSameMove(plain.undo[k], fast.undo[k], what + " undo entry " + std::to_string(k));
        EXPECT_EQ(fast.undo[k].savedScore, plain.undo[k].savedScore) << what << " undo entry " << k;
    }
}

class PlainSearchTest : public EngineTest {
protected:
    // Iterations from depth 1 up, as the drivers run them, each with the window
    // given around the last score; the records carry over from one to the next.
    static void deepen(Position pos, int depth, int margin, bool plain, Trace* traces) {
        resetUndoStack();
        for (Move& entry : undoStack) entry = Move{};
        resetSearch();
        resetSquareTables();
        searchState.pollCountdown = searchState.reportCountdown = INT32_MAX;
        setupEvaluation(pos);
        int last = 0;
        for (int d = 1; d <= depth; ++d) {
            searchPly = 0;
            searchState.iterationDepth = d;
            const int alpha = margin == 0 ? -FullWindow : last - margin;
            const int beta = margin == 0 ? FullWindow : last + margin;
            last = plain ? plainSearch(alpha, beta, pos, d, searchState.rootLine)
                         : alphaBeta(alpha, beta, pos, d, searchState.rootLine);
            Trace& t = traces[d - 1];
            t.score = last;
            t.state = searchState;
            for (int k = 0; k < UndoSearchReserve; ++k) t.undo[k] = undoStack[k];
        }
    }
};

TEST_F(PlainSearchTest, ShortcutsLeaveWhatVisitingEveryMoveLeaves) {
    const char* const fens[] = {
        StartPositionText,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r1b2rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1B2RK1 w - - 0 9",
        "8/5pk1/6p1/R7/5P2/6P1/r5K1/8 w - - 0 40",
        // Checks, promotions and en passant close to the root.
        "rnbqkbnr/ppp2ppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "4k3/1P4P1/8/8/8/8/1p4p1/4K2R b K - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
        "6k1/5ppp/8/8/8/8/5PPP/3rR1K1 w - - 0 1",
        // Pinned pieces that can and cannot take their pinners, a king that may
        // take only an undefended piece, and a side with more possible moves
        // than a list holds.
        "4k3/8/1q6/2n5/8/r2BR1K1/8/3b4 w - - 0 1",
        "3qk3/8/8/8/2b5/3N4/4K2r/3nR3 w - - 0 1",
        "k7/8/8/8/8/3Q4/QQ1QQQ2/QQQQ1QQK w - - 0 1",
        // Set up by hand: the side not to move in check, and a side without its king.
        "4k3/3p4/8/8/8/8/3PR3/4K3 w - - 0 1",
        "8/3p4/8/8/8/8/3PR3/4K3 b - - 0 1",
    };
    constexpr int Depth = 5;
    for (const char* fen : fens) {
        for (const int margin : {0, 30}) {
            Trace plain[Depth], fast[Depth];
            deepen(positionFromFen(fen), Depth, margin, true, plain);
            deepen(positionFromFen(fen), Depth, margin, false, fast);
            for (int d = 0; d < Depth; ++d)
                expectSameTrace(
                    plain[d], fast[d],
                    std::string(fen) + " margin " + std::to_string(margin) + " depth " + std::to_string(d + 1));
            if (HasFailure()) return;
        }
    }
}

// Where the search's countdowns first ran out, noted by its hooks as plainPollAt
// and plainReportAt note them for the plain form.
uint64_t fastPollAt = 0, fastReportAt = 0;

bool notePoll() {
    if (fastPollAt == 0) fastPollAt = searchState.nodeCount + 1;
    return false;
}

void noteReport() {
    if (fastReportAt == 0) fastReportAt = searchState.nodeCount + 1;
}

// A shortcut that settles nodes without entering them must leave the
// countdowns running out where the node entries would: a poll or a report
// happens at the same node as in the plain form, however close it is.
TEST_F(PlainSearchTest, CountdownsRunOutAtTheSameNodes) {
    armBudget(UnlimitedTime);
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    };
    constexpr int Depth = 5;
    for (const char* fen : fens) {
        // Every start up to a few hundred entries, so that some countdown runs
        // out at or just past every kind of shortcut.
        for (int start = 1; start <= 400; ++start) {
            int scores[2];
            uint64_t nodes[2];
            plainPollAt = plainReportAt = fastPollAt = fastReportAt = 0;
            for (const bool plain : {true, false}) {
                resetUndoStack();
                resetSearch();
                resetSquareTables();
                Position pos = positionFromFen(fen);
                setupEvaluation(pos);
                searchHooks = SearchHooks{notePoll, noteReport};
                searchState.pollCountdown = start;
                searchState.reportCountdown = start + 150;
                searchPly = 0;
                searchState.iterationDepth = Depth;
                scores[plain] = plain ? plainSearch(-FullWindow, FullWindow, pos, Depth, searchState.rootLine)
                                      : alphaBeta(-FullWindow, FullWindow, pos, Depth, searchState.rootLine);
                nodes[plain] = searchState.nodeCount;
            }
            const std::string where = std::string(fen) + " countdowns from " + std::to_string(start);
            EXPECT_EQ(scores[false], scores[true]) << where;
            EXPECT_EQ(nodes[false], nodes[true]) << where;
            EXPECT_NE(plainPollAt, 0u) << where;
            EXPECT_NE(plainReportAt, 0u) << where;
            EXPECT_EQ(fastPollAt, plainPollAt) << where;
            EXPECT_EQ(fastReportAt, plainReportAt) << where;
        }
    }
    resetSearchHooks();
}

TEST_F(PlainSearchTest, CheapVictimsDoNotOutrankQuietMoves) {
    // A settings file may make a pawn worth less than the best square a quiet
    // move reaches; a capture of one must not be taken for the best move then.
    materialValue[WhitePawn] = 5;
    materialValue[BlackPawn] = -5;
    const char* const fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "rnbqkbnr/ppp2ppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
    };
    constexpr int Depth = 5;
    for (const char* fen : fens) {
        Trace plain[Depth], fast[Depth];
        deepen(positionFromFen(fen), Depth, 0, true, plain);
        deepen(positionFromFen(fen), Depth, 0, false, fast);
        for (int d = 0; d < Depth; ++d)
            expectSameTrace(plain[d], fast[d], std::string(fen) + " depth " + std::to_string(d + 1));
        if (HasFailure()) return;
    }
}

TEST_F(PlainSearchTest, ASideWithoutItsKingKeepsTheFullTest) {
    // Black has no king; a set-up can leave its king square behind, here e8.
    // Whether Black "is in check" is what the attack test says of that square,
    // at every depth: the knight's moves uncover it to the rook, which its pin
    // keeps from taking the knight.
    Position pos = positionFromFen("7q/7p/8/4nb2/4R3/8/PPK5/QN6 w - - 0 1");
    pos.blackKing = squareOf("e8");
    constexpr int Depth = 7;
    Trace plain[Depth], fast[Depth];
    deepen(pos, Depth, 0, true, plain);
    deepen(pos, Depth, 0, false, fast);
    for (int d = 0; d < Depth; ++d) expectSameTrace(plain[d], fast[d], "depth " + std::to_string(d + 1));
}

}  // namespace
