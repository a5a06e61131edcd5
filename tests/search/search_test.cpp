// The search's move ordering, its mate and stalemate scores, its fixed-depth
// repeatability and its hooks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../position/testsupport.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

class SearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetSearch();
        resetTimeControl();
        resetSearchHooks();
        // Far enough that no test reaches a poll or a progress report.
        searchState.pollCountdown = searchState.reportCountdown = 1 << 30;
        armBudget(UnlimitedTime);
    }

    // Runs one root search as the drivers do and returns its score.
    static int searchRoot(Position pos, int depth) {
        setupEvaluation(pos);
        searchPly = 0;
        searchState.iterationDepth = depth;
        searchState.nodeCount = 0;
        return alphaBeta(-MateValue, MateValue, pos, depth, searchState.rootLine);
    }

    static int orderOf(const Move* list, int n, const std::string& text) {
        for (int i = 0; i < n; ++i)
            if (moveText(list[i]) == text) return list[i].order;
        ADD_FAILURE() << text << " not in the list";
        return 0;
    }
};

Move withOrder(int id, int order) {
    Move m{};
    m.from = id;
    m.order = order;
    return m;
}

TEST_F(SearchTest, ShellSortLeavesEqualScoresInItsOwnOrder) {
    struct Case {
        std::vector<int> orders;
        std::vector<int> expectedIds;
    };
    const Case cases[] = {
        // Not what a stable sort gives (3, 1, 4, 0, 2): the tie order is the sort's own.
        {{5, 3, 5, 1, 3}, {3, 4, 1, 0, 2}},
        {{7, 7, 7, 7}, {0, 1, 2, 3}},
        {{4, 3, 2, 1}, {3, 2, 1, 0}},
        {{1}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<Move> list;
        for (size_t i = 0; i < c.orders.size(); ++i) list.push_back(withOrder(static_cast<int>(i), c.orders[i]));
        sortMoves(list.data(), static_cast<int>(list.size()));
        std::vector<int> ids;
        for (const Move& m : list) ids.push_back(m.from);
        EXPECT_EQ(ids, c.expectedIds);
    }
}

// The Shell sort as written with swaps, one step at a time: what sortMoves must
// do to every list, ties included.
void swappingShellSort(std::vector<Move>& list) {
    const int count = static_cast<int>(list.size());
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; ++i)
            for (int j = i - gap; j >= 0 && list[j].order > list[j + gap].order; j -= gap)
                std::swap(list[j], list[j + gap]);
}

TEST_F(SearchTest, ShellSortMovesEveryListAsSwapsWould) {
    // Lists of every length a position can have, with few distinct scores so
    // that ties are everywhere, and with many; the sort takes a different way
    // through its passes by the length of the list and of its chains. The
    // widest spread needs every bit of a score.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<int>(seed >> 16); };
    for (int count = 1; count <= MoveListSize; ++count) {
        // Spread 0: scores anywhere in their type's range.
        for (const int spread : {2, 5, 40, 5000, 40, 5, 0}) {
            std::vector<Move> list;
            for (int i = 0; i < count; ++i) {
                const int order = spread > 0 ? next() % spread - spread / 2
                                             : static_cast<int>(static_cast<uint32_t>(next()) << 16 ^ next());
                list.push_back(withOrder(i, order));
            }
            std::vector<Move> expected = list;
            swappingShellSort(expected);
            sortMoves(list.data(), count);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(list[i].from, expected[i].from) << count << " moves, spread " << spread << ", place " << i;
        }
    }
}

TEST_F(SearchTest, OrderingScoresSquareGainsAndVictims) {
    Position pos = positionFromFen(StartPositionText);
    MoveList list;
    const int n = generateMoves(pos, list);
    scoreMoves(list, n, pos);
    EXPECT_EQ(orderOf(list, n, "g1f3"), 25);  // knight -3 to 22
    EXPECT_EQ(orderOf(list, n, "b1a3"), 9);   // knight -3 to 6
    EXPECT_EQ(orderOf(list, n, "e2e4"), 25);  // pawn 0 to 25
    EXPECT_EQ(orderOf(list, n, "a2a3"), 0);

    // A victim's value counts for the side to move, whichever colour it is.
    Position white = positionFromFen("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const int nw = generateMoves(white, list);
    scoreMoves(list, nw, white);
    EXPECT_EQ(orderOf(list, nw, "e4d5"), 900 + 27 - 25);
    Position black = positionFromFen("4k3/8/8/3p4/4Q3/8/8/4K3 b - - 0 1");
    const int nb = generateMoves(black, list);
    scoreMoves(list, nb, black);
    EXPECT_EQ(orderOf(list, nb, "d5e4"), 900 + 27 - 25);  // mirrored: d5 counts as d4
}

TEST_F(SearchTest, KillersAndThePreviousLineEarnOneBonusEach) {
    Position pos = positionFromFen(StartPositionText);
    MoveList list;
    const int n = generateMoves(pos, list);
    auto move = [&](const char* text) {
        for (int i = 0; i < n; ++i)
            if (moveText(list[i]) == text) return list[i];
        return Move{};
    };
    searchState.killerFirst[0] = move("e2e4");
    searchState.killerSecond[0] = move("d2d4");
    searchState.rootLine.moves[0] = move("g1f3");
    searchState.killerFirst[1] = move("a2a3");  // another ply: no effect here
    scoreMoves(list, n, pos);
    EXPECT_EQ(orderOf(list, n, "e2e4"), 25 + 350);
    EXPECT_EQ(orderOf(list, n, "d2d4"), 25 + 340);
    EXPECT_EQ(orderOf(list, n, "g1f3"), 25 + 360);
    EXPECT_EQ(orderOf(list, n, "a2a3"), 0);

    // The killer test comes first: a move that is also the line's gets the first killer's bonus.
    searchState.rootLine.moves[0] = move("e2e4");
    scoreMoves(list, n, pos);
    EXPECT_EQ(orderOf(list, n, "e2e4"), 25 + 350);
}

TEST_F(SearchTest, ManyGameMovesSinceTheLastSearchStillOrderSafely) {
    Position pos = positionFromFen(StartPositionText);
    MoveList list;
    const int n = generateMoves(pos, list);
    searchPly = 600;  // a long game replayed without a search in between
    scoreMoves(list, n, pos);
    EXPECT_EQ(orderOf(list, n, "g1f3"), 25);
}

TEST_F(SearchTest, MateScoresCountPliesFromTheRoot) {
    // Mate in one is seen from depth 2, where the mated side finds no move.
    const Position mateInOne = positionFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    EXPECT_LT(searchRoot(mateInOne, 1), MateThreshold);
    EXPECT_EQ(searchRoot(mateInOne, 2), MateValue - 1);
    EXPECT_EQ(moveText(searchState.bestAtPly[0]), "a1a8");
    EXPECT_EQ(searchState.rootLine.count, 1);

    const Position mateInTwo = positionFromFen("4k3/8/8/8/8/8/R7/1R5K w - - 0 1");
    EXPECT_EQ(searchRoot(mateInTwo, 4), MateValue - 3);
    EXPECT_EQ(moveText(searchState.rootLine.moves[0]), "a2a7");
    EXPECT_EQ(searchState.rootLine.count, 3);
}

TEST_F(SearchTest, NodesWithoutMovesScoreMateOrDraw) {
    // Mated: the side to move scores the plies from the root minus the mate value.
    const Position mated = positionFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_EQ(searchRoot(mated, 1), -MateValue);
    // Stalemate without queens for Black: no null move is tried, the score is 0.
    const Position stalemate = positionFromFen("7k/8/6Q1/8/8/8/8/K7 b - - 0 1");
    EXPECT_EQ(searchRoot(stalemate, 3), 0);
}

// What a fixed-depth search finds depends on the position and the records a
// reset puts back, never on what earlier searches left: other positions
// searched before it (an ending among them, which switches the king's tables
// and the evaluation's phase) and stale entries above the undo stack's top.
TEST_F(SearchTest, FixedDepthSearchesDependOnlyOnThePositionAndTheResets) {
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "8/5pk1/6p1/R7/5P2/6P1/r5K1/8 w - - 0 40",
    };
    struct Result {
        int score;
        uint64_t nodes;
        std::vector<std::string> line;
    };
    auto search = [](const char* fen) {
        Result r;
        r.score = searchRoot(positionFromFen(fen), 5);
        r.nodes = searchState.nodeCount;
        for (int i = 0; i < searchState.rootLine.count; ++i) r.line.push_back(moveText(searchState.rootLine.moves[i]));
        return r;
    };
    auto resetRecords = [] {
        resetUndoStack();
        resetSquareTables();
        resetSearch();
        searchState.pollCountdown = searchState.reportCountdown = 1 << 30;
    };
    for (const char* fen : fens) {
        resetRecords();
        const Result fresh = search(fen);
        for (const char* other : fens) search(other);
        resetRecords();
        for (int k = 0; k < UndoSearchReserve; ++k) undoStack[k] = Move{SquareA8, SquareH1, WhiteQueen, 777, 9, 4321};
        const Result again = search(fen);
        EXPECT_EQ(again.score, fresh.score) << fen;
        EXPECT_EQ(again.nodes, fresh.nodes) << fen;
        EXPECT_EQ(again.line, fresh.line) << fen;
        EXPECT_GT(fresh.nodes, 1000u) << fen;
    }
}

// Hooks that count their calls; the stop hook asks for the stop at call stopAtPoll (0: never).
int stopPolls = 0;
int stopAtPoll = 0;
int progressCalls = 0;

bool countedStop() { return ++stopPolls == stopAtPoll; }

void countedProgress() { ++progressCalls; }

TEST_F(SearchTest, HooksArePolledWithoutChangingTheSearchAndCanStopIt) {
    const Position pos = positionFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const int quiet = searchRoot(pos, 4);
    const uint64_t quietNodes = searchState.nodeCount;

    // Polled and reported from the first node on: the same search, node for node.
    for (const bool installed : {true, false}) {
        resetSearch();
        if (installed)
            searchHooks = SearchHooks{countedStop, countedProgress};
        else
            resetSearchHooks();
        stopPolls = progressCalls = stopAtPoll = 0;
        EXPECT_EQ(searchRoot(pos, 4), quiet) << installed;
        EXPECT_EQ(searchState.nodeCount, quietNodes) << installed;
        EXPECT_EQ(searchState.stopRequested, 0) << installed;
        EXPECT_EQ(stopPolls > 1, installed);
        EXPECT_EQ(progressCalls > 0, installed);
    }

    // A stop at the third poll: the search unwinds without asking again.
    resetSearch();
    searchHooks = SearchHooks{countedStop, countedProgress};
    stopPolls = progressCalls = 0;
    stopAtPoll = 3;
    searchRoot(pos, 4);
    EXPECT_EQ(searchState.stopRequested, 1);
    EXPECT_EQ(stopPolls, 3);
    EXPECT_LT(searchState.nodeCount, quietNodes);
}

}  // namespace
