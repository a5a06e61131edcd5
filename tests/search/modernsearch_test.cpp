// The modern search: its evaluation against the formula written out, the
// hash keys and terms kept move by move against fresh ones, the shared
// table, and searches that must find mates, draws, lines and legal moves on
// one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../position/testsupport.h"
#include "position/makemove.h"
#include "search/modern/modernboard.h"
#include "search/modern/moderneval.h"
#include "search/modern/modernsearch.h"
#include "search/modern/transposition.h"
#include "search/timecontrol.h"

namespace {

class ModernTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetModernSettings();
        setModernHash(4);
        clearModernHash();
        // No deadline that a test could reach: the depths bound the searches.
        resetTimeControl();
        armBudget(UnlimitedTime);
    }
    void TearDown() override {
        resetModernSettings();
        resetTimeControl();
    }
};

// The formula as the settings describe it, written out square by square.
int formulaScore(const Position& pos) {
    int phase = 0;
    for (Square s = 21; s <= 98; ++s) {
        const int kind = std::abs(pos.board[s]);
        if (pos.board[s] == OffBoard) continue;
        phase += kind == 2 || kind == 3 ? 1 : kind == 4 ? 2 : kind == 5 ? 4 : 0;
    }
    phase = std::min(phase, 24);
    int score = 0;
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        if (p == 0 || p == OffBoard) continue;
        const int colour = p > 0 ? 1 : -1, kind = std::abs(p);
        const int base = colour == 1 ? 0 : 7;
        int own;
        if (kind == 6)
            own = (modernEval.tables[base + 5][s] * phase + modernEval.tables[base + 6][s] * (24 - phase)) / 24;
        else
            own = modernEval.values[p + 7] + modernEval.tables[base + kind - 1][s];
        score += colour * own;
    }
    return score;
}

const char* const WalkFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
};

// Walks every line to the depth and holds each node's kept key and terms
// against those read from its board; returns the nodes walked.
int walkAndCompare(const ModernNode& node, int depth) {
    if (depth == 0) return 1;
    MoveList list;
    Position pos = node.pos;
    const int n = generateMoves(pos, list);
    int nodes = 1;
    for (int i = 0; i < n; ++i) {
        ModernNode child;
        playNodeMove(node, list[i], child);
        const EvalTerms fresh = readEvalTerms(child.pos);
        EXPECT_EQ(child.key, positionKey(child.pos)) << moveText(list[i]);
        EXPECT_EQ(child.terms.pieces, fresh.pieces) << moveText(list[i]);
        EXPECT_EQ(child.terms.phase, fresh.phase) << moveText(list[i]);
        EXPECT_EQ(whiteScore(child.pos, child.terms), formulaScore(child.pos)) << moveText(list[i]);
        if (::testing::Test::HasFailure()) return nodes;
        nodes += walkAndCompare(child, depth - 1);
    }
    return nodes;
}

TEST_F(ModernTest, KeysAndTermsKeptMoveByMoveMatchTheBoard) {
    // Tables that tell every square apart, so that a wrong square shows.
    for (int t = 0; t < EvalTableCount; ++t) {
        int32_t entries[BoardSize];
        for (Square s = 0; s < BoardSize; ++s) entries[s] = (s * 7 + t * 13) % 41 - 20;
        setModernTable(t, entries);
    }
    for (const char* fen : WalkFens) {
        SCOPED_TRACE(fen);
        const ModernNode root = readNode(positionFromFen(fen));
        EXPECT_GT(walkAndCompare(root, 3), 100);
    }
}

TEST_F(ModernTest, EvaluationFollowsTheFormula) {
    struct Case {
        const char* fen;
        int whiteScore;  // with the built-in tables and values
    };
    // The start position is symmetric; the others weigh material and phase.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", formulaScore(positionFromFen("4k3/8/8/8/8/8/8/4K2R w - - 0 1"))},
    };
    for (const Case& c : cases) {
        const Position pos = positionFromFen(c.fen);
        EXPECT_EQ(whiteScore(pos, readEvalTerms(pos)), c.whiteScore) << c.fen;
    }
    // A rook is worth its value more than nothing, and Black's pieces count against White.
    const Position up = positionFromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    const Position none = positionFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const int rookGain = whiteScore(up, readEvalTerms(up)) - whiteScore(none, readEvalTerms(none));
    EXPECT_EQ(rookGain, 500 + modernEval.tables[3][SquareA1] +
                            // the king's blend moves from the endgame table by the rook's phase
                            ((modernEval.tables[5][SquareE1] * 2 + modernEval.tables[6][SquareE1] * 22) / 24 -
                             modernEval.tables[6][SquareE1]) -
                            ((modernEval.tables[12][SquareE8] * 2 + modernEval.tables[13][SquareE8] * 22) / 24 -
                             modernEval.tables[13][SquareE8]));
}

// The position with the colours exchanged: ranks mirrored, pieces and the
// side to move swapped.
Position colourFlipped(const Position& pos) {
    Position flipped = pos;
    for (Square s = 21; s <= 98; ++s) {
        if (!isPlayingSquare(s)) continue;
        const Square m = (119 - s) / 10 * 10 + s % 10;
        flipped.board[m] = -pos.board[s];
    }
    flipped.side = static_cast<int16_t>(-pos.side);
    flipped.whiteKing = (119 - pos.blackKing) / 10 * 10 + pos.blackKing % 10;
    flipped.blackKing = (119 - pos.whiteKing) / 10 * 10 + pos.whiteKing % 10;
    flipped.epSquare = 0;
    return flipped;
}

TEST_F(ModernTest, SearchEvaluationIsTheSameForEitherColour) {
    // With Black's tables the mirrors of White's, as the built-in ones are, a
    // position and its colour-flipped twin score alike for the side to move;
    // a term that looked at one colour's side of the board wrongly shows here.
    for (const char* fen : WalkFens) {
        const Position pos = positionFromFen(fen);
        const Position twin = colourFlipped(pos);
        EXPECT_EQ(modernEvaluate(pos, readEvalTerms(pos)), modernEvaluate(twin, readEvalTerms(twin))) << fen;
        Position other = pos;
        other.side = static_cast<int16_t>(-pos.side);
        EXPECT_EQ(modernEvaluate(other, readEvalTerms(other)), -modernEvaluate(pos, readEvalTerms(pos))) << fen;
    }
    // The terms beyond the tables see pawn structure: a passed pawn gains
    // more than one an enemy pawn stops, and more the further it has come.
    auto termsOf = [](const char* fen) {
        const Position pos = positionFromFen(fen);
        return modernEvaluate(pos, readEvalTerms(pos)) - whiteScore(pos, readEvalTerms(pos));
    };
    EXPECT_GT(termsOf("4k3/8/8/3P4/8/8/8/4K3 w - - 0 1"), termsOf("4k3/3p4/8/3P4/8/8/8/4K3 w - - 0 1"));
    EXPECT_GT(termsOf("4k3/3P4/8/8/8/8/8/4K3 w - - 0 1"), termsOf("4k3/8/8/8/8/3P4/8/4K3 w - - 0 1") + 50);
}

TEST_F(ModernTest, SettersChangeTheEvaluation) {
    const Position pos = positionFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const int before = whiteScore(pos, readEvalTerms(pos));
    int32_t entries[BoardSize] = {};
    entries[squareOf("e2")] = 500;
    setModernTable(0, entries);
    EXPECT_EQ(whiteScore(pos, readEvalTerms(pos)), formulaScore(pos));
    setModernPieceValue(1, 1, 250);
    EXPECT_EQ(whiteScore(pos, readEvalTerms(pos)), formulaScore(pos));
    EXPECT_NE(whiteScore(pos, readEvalTerms(pos)), before);
    // Black's values are their own: a black pawn's change leaves this position alone.
    const int now = whiteScore(pos, readEvalTerms(pos));
    setModernPieceValue(1, -1, 10);
    EXPECT_EQ(whiteScore(pos, readEvalTerms(pos)), now);
}

TEST_F(ModernTest, TableKeepsWhatWasStored) {
    struct Case {
        uint64_t key;
        int32_t score, depth;
        Bound bound;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {0x123456789abcdef0ull, -31990, 1, Bound::Upper, "e2", "e4"},
        {0x0fedcba987654321ull, 31990, 60, Bound::Lower, "a7", "a8"},
        {0x5555555555555555ull, 0, -1, Bound::Exact, "h1", "h8"},
    };
    for (const Case& c : cases) {
        Move m{};
        m.from = squareOf(c.from), m.to = squareOf(c.to), m.type = PromoteWhiteKnight;
        storeTable(c.key, c.score, c.depth, c.bound, m);
    }
    for (const Case& c : cases) {
        const TableHit hit = probeTable(c.key);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.score, c.score);
        EXPECT_EQ(hit.depth, c.depth);
        EXPECT_EQ(hit.bound, c.bound);
        EXPECT_EQ(hit.move.from, squareOf(c.from));
        EXPECT_EQ(hit.move.to, squareOf(c.to));
        EXPECT_EQ(hit.move.type, PromoteWhiteKnight);
        EXPECT_FALSE(probeTable(c.key ^ 1).found);
    }
    clearModernHash();
    EXPECT_FALSE(probeTable(cases[0].key).found);
}

TEST_F(ModernTest, HashSizeIsClampedAndGiven) {
    EXPECT_EQ(setModernHash(0), MinHashMb);
    EXPECT_EQ(tableBytes(), uint64_t{1} << 20);
    EXPECT_EQ(setModernHash(3), 3);
    EXPECT_EQ(tableBytes(), uint64_t{3} << 20);
}

struct Collected {
    std::vector<ModernLine> lines;
};
Collected* collecting = nullptr;
void collect(const ModernLine& line) { collecting->lines.push_back(line); }

ModernResult searchFen(const char* fen, int depth, Collected* lines = nullptr) {
    collecting = lines;
    ModernLimits limits;
    limits.depth = depth;
    ModernHooks hooks;
    if (lines != nullptr) hooks.report = collect;
    const Position pos = positionFromFen(fen);
    return modernSearch(pos, limits, hooks);
}

bool isLegal(const char* fen, const Move& m) {
    Position pos = positionFromFen(fen);
    MoveList list;
    const int n = generateMoves(pos, list);
    for (int i = 0; i < n; ++i)
        if (list[i].from == m.from && list[i].to == m.to && list[i].type == m.type) return true;
    return false;
}

TEST_F(ModernTest, FindsMatesAndTheirDistance) {
    struct Case {
        const char* fen;
        const char* best;
        int mate;  // moves, negative when the side to move is mated
        int depth;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1, 4},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", "h5f7", 1, 4},
        // Mates in two, each with a sacrifice first.
        {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", "g2g1", 2, 6},
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "d5f6", 2, 6},
        // The side to move is mated in one whatever it does.
        {"7k/8/6KQ/8/8/8/8/8 b - - 0 1", nullptr, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Collected lines;
        const ModernResult r = searchFen(c.fen, c.depth, &lines);
        ASSERT_TRUE(r.hasBest);
        EXPECT_TRUE(isLegal(c.fen, r.best));
        if (c.best != nullptr) {
            EXPECT_EQ(moveText(r.best), c.best);
        }
        ASSERT_FALSE(lines.lines.empty());
        EXPECT_EQ(lines.lines.back().mate, c.mate);
        EXPECT_EQ(modernMateMoves(r.score), c.mate);
    }
}

TEST_F(ModernTest, NoMoveMeansNoBestMove) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "k7/1R6/1K6/8/8/8/8/8 b - - 0 1"}) {
        const ModernResult r = searchFen(fen, 3);
        EXPECT_FALSE(r.hasBest) << fen;
    }
}

TEST_F(ModernTest, SeesStalemateAndTheFiftyMoveRule) {
    // Queen to b6 stalemates; any other move keeps the win.
    {
        const char* fen = "k7/8/8/2Q5/8/8/8/K7 w - - 0 1";
        const ModernResult r = searchFen(fen, 5);
        EXPECT_NE(moveText(r.best), "c5b6");
        EXPECT_TRUE(r.score > 300 || modernMateMoves(r.score) > 0) << r.score;
    }
    // At the end of the fifty-move count nothing but a draw can come of a quiet position.
    {
        const ModernResult r = searchFen("4k3/8/8/8/8/8/8/R3K3 w - - 100 80", 4);
        EXPECT_EQ(r.score, 0);
        const ModernResult fresh = searchFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 80", 4);
        EXPECT_GT(fresh.score, 300);
    }
}

// Plays the moves as game moves, onto the undo stack, as the front ends do.
void playGame(Position& pos, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        MoveList list;
        const int n = generateMoves(pos, list);
        bool played = false;
        for (int i = 0; i < n && !played; ++i)
            if (moveText(list[i]) == text) {
                makeMove(pos, list[i]);
                played = true;
            }
        ASSERT_TRUE(played) << text;
    }
}

TEST_F(ModernTest, RepeatingAPositionOfTheGameIsADraw) {
    // Lost on material, White can only hope to repeat: after the knight's
    // trip out and back, going out again repeats a position of the game.
    Position pos = positionFromFen("k7/q7/8/8/8/8/8/6NK w - - 0 1");
    ModernLimits limits;
    limits.depth = 5;
    const ModernResult before = modernSearch(pos, limits, ModernHooks{});
    EXPECT_LT(before.score, -500);
    playGame(pos, {"g1f3", "a7a6", "f3g1", "a6a7"});
    const int32_t top = undoTop;
    clearModernHash();
    const ModernResult r = modernSearch(pos, limits, ModernHooks{});
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(moveText(r.best), "g1f3");
    EXPECT_EQ(undoTop, top);
    // Walked back, the game's keys are those of its positions, oldest first.
    uint64_t keys[8];
    ASSERT_EQ(gameHistoryKeys(pos, keys, 8), 4);
    Position replay = positionFromFen("k7/q7/8/8/8/8/8/6NK w - - 0 1");
    EXPECT_EQ(keys[0], positionKey(replay));
    EXPECT_EQ(keys[0], positionKey(pos));
    EXPECT_EQ(undoTop, top);
}

TEST_F(ModernTest, MultiPvReportsDistinctLinesBestFirst) {
    setModernMultiPv(3);
    Collected lines;
    searchFen(StartPositionText, 5, &lines);
    std::vector<ModernLine> last;
    for (const ModernLine& l : lines.lines)
        if (l.depth == 5) last.push_back(l);
    ASSERT_EQ(last.size(), 3u);
    std::set<std::string> firsts;
    for (size_t k = 0; k < last.size(); ++k) {
        EXPECT_EQ(last[k].multipv, static_cast<int>(k) + 1);
        ASSERT_GT(last[k].pvLength, 0);
        firsts.insert(moveText(last[k].pv[0]));
        if (k > 0) {
            EXPECT_LE(last[k].score, last[k - 1].score);
        }
    }
    EXPECT_EQ(firsts.size(), 3u);
    // More lines than moves: one per move.
    setModernMultiPv(10);
    Collected few;
    searchFen("7k/8/8/8/8/8/8/K7 w - - 0 1", 2, &few);
    int atTwo = 0;
    for (const ModernLine& l : few.lines) atTwo += l.depth == 2;
    EXPECT_EQ(atTwo, 3);
}

TEST_F(ModernTest, ThreadsFindTheSameMatesAndCountEveryNode) {
    for (int threads : {2, 4}) {
        setModernThreads(threads);
        clearModernHash();
        Collected lines;
        const ModernResult r = searchFen("6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 7, &lines);
        EXPECT_EQ(moveText(r.best), "g2g1") << threads;
        EXPECT_EQ(modernMateMoves(r.score), 2) << threads;
        ASSERT_FALSE(lines.lines.empty());
        EXPECT_GE(r.nodes, lines.lines.back().nodes);
    }
    setModernThreads(3);
    const char* fen = WalkFens[1];
    const ModernResult r = searchFen(fen, 7);
    EXPECT_TRUE(isLegal(fen, r.best));
    EXPECT_EQ(setModernThreads(0), 1);
    EXPECT_EQ(setModernThreads(100000), MaxModernThreads);
}

TEST_F(ModernTest, OneThreadAtFixedDepthIsRepeatable) {
    const ModernResult first = searchFen(WalkFens[1], 6);
    clearModernHash();
    const ModernResult again = searchFen(WalkFens[1], 6);
    EXPECT_EQ(first.nodes, again.nodes);
    EXPECT_EQ(moveText(first.best), moveText(again.best));
    EXPECT_EQ(first.score, again.score);
}

std::atomic<int> stopCalls{0};
int stopAfter = 0;
bool stopWhenCounted() { return ++stopCalls >= stopAfter; }

TEST_F(ModernTest, StopsWhenAskedAndWaitsForTheStopWhenInfinite) {
    for (int threads : {1, 3}) {
        setModernThreads(threads);
        // Stopped at the first look, with no bound: still a legal move.
        stopCalls = 0;
        stopAfter = 1;
        ModernLimits limits;
        ModernHooks hooks;
        hooks.stopNow = stopWhenCounted;
        const char* fen = WalkFens[1];
        const ModernResult r = modernSearch(positionFromFen(fen), limits, hooks);
        EXPECT_GE(stopCalls.load(), 1);
        EXPECT_TRUE(r.hasBest);
        EXPECT_TRUE(isLegal(fen, r.best));
        // An analysis of a mate in one reaches its last depth at once, yet
        // returns only once stopped.
        stopCalls = 0;
        stopAfter = 50;
        timeControl.infinite = true;
        limits.depth = 3;
        const ModernResult mate = modernSearch(positionFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), limits, hooks);
        EXPECT_GE(stopCalls.load(), 50);
        EXPECT_EQ(moveText(mate.best), "a1a8");
        timeControl.infinite = false;
        // A ponder search waits for the stop as an analysis does.
        timeControl.pondering = true;
        stopCalls = 0;
        stopAfter = 20;
        const ModernResult pondered = modernSearch(positionFromFen(fen), limits, hooks);
        EXPECT_GE(stopCalls.load(), 20);
        EXPECT_TRUE(isLegal(fen, pondered.best));
        timeControl.pondering = false;
    }
}

TEST_F(ModernTest, SearchesOnlyTheGivenRootMoves) {
    Position pos = startPosition();
    MoveList list;
    const int n = generateMoves(pos, list);
    const Move* h3 = std::find_if(list, list + n, [](const Move& m) { return moveText(m) == "h2h3"; });
    ASSERT_NE(h3, list + n);
    ModernLimits limits;
    limits.depth = 4;
    limits.rootMoves = h3;
    limits.rootMoveCount = 1;
    const ModernResult r = modernSearch(pos, limits, ModernHooks{});
    EXPECT_EQ(moveText(r.best), "h2h3");
}

TEST_F(ModernTest, PonderMoveIsALegalReply) {
    const char* fen = WalkFens[1];
    const ModernResult r = searchFen(fen, 6);
    ASSERT_TRUE(r.hasPonder);
    Position pos = positionFromFen(fen);
    MoveList list;
    const int n = generateMoves(pos, list);
    const Move* best = std::find_if(list, list + n, [&](const Move& m) { return moveText(m) == moveText(r.best); });
    ASSERT_NE(best, list + n);
    playMoveOnBoard(pos, *best);
    const int replies = generateMoves(pos, list);
    EXPECT_TRUE(std::any_of(list, list + replies, [&](const Move& m) { return moveText(m) == moveText(r.ponder); }));
}

}  // namespace
