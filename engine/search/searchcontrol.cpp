// Search control: limits, input polling during a search, and the five
// iterative-deepening drivers.
#include "search/searchcontrol.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "platform/clock.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/evaluation.h"
#include "search/reports.h"
#include "search/search.h"

SearchLimits searchLimits;
Move bestMoveBackup;
int64_t searchStart = 0;
int32_t ponderHit = 0;
int32_t statusRequested = 0;
int32_t analysisScore = 0;
int32_t aspirationLow = -MateValue;
int32_t aspirationHigh = MateValue;
int32_t lastIterationScore = 0;
bool answerReadyDuringSearch = false;
bool leaveCommandsForLoop = false;

namespace {

bool startsWith(const char* line, size_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::strncmp(line, prefix, n) == 0;
}

// Lines that end a search: exit, stop and ponderhit, known by their first letters.
bool isStopRequest(const char* line, size_t length) {
    for (const char* prefix : {"exi", "sto", "top", "pon"})
        if (startsWith(line, length, prefix)) return true;
    return false;
}

bool isReadyQuestion(const char* line, size_t length) {
    return answerReadyDuringSearch && startsWith(line, length, "isready");
}

// The lines a search acts on: stop requests, the status request and, for UCI,
// isready. In a protocol loop every other line waits for the loop.
bool isSearchCommand(const char* line, size_t length) {
    if (!leaveCommandsForLoop) return true;
    return isStopRequest(line, length) || startsWith(line, length, ".") || isReadyQuestion(line, length);
}

}  // namespace

void resetSearchLimits() {
    searchLimits = SearchLimits{DefaultTimeBudget, 0, DefaultDepthLimit, false};
}

int pollInput() {
    char line[256];
    if (!pollLine(line, 255, isSearchCommand)) return 0;
    logPrintf(">>> RECEIVED FROM GUI >>> ");
    logPrintf("%s\n", line);
    logFlush();
    const size_t length = std::strlen(line);
    if (isStopRequest(line, length)) {
        searchLimits.deadline = 0;
        if (startsWith(line, length, "pon")) ponderHit = 1;
        return 1;
    }
    if (line[0] == '.') statusRequested = 1;
    if (isReadyQuestion(line, length)) std::printf("readyok\n");
    return 0;
}

namespace {

constexpr int32_t FullWindow = MateValue;
constexpr int32_t AspirationMargin = 50;

// The root's legal moves, ordered as the search would try them.
struct RootMoves {
    MoveList list;
    int count;
};

void prepareSearch(Position& pos, RootMoves& root, bool ordered) {
    stopRequested = 0;
    setupEvaluation(pos);
    nodeCount = 0;
    root.count = generateMoves(pos, root.list);
    if (ordered) {
        scoreMoves(root.list, root.count, pos);
        sortMoves(root.list, root.count);
    }
}

int rootSearch(const Position& pos, int alpha, int beta, int depth) {
    return alphaBeta(alpha, beta, pos, depth, rootLine);
}

// The iterations every driver shares: depth 1 upward while the bound allows and
// nothing stopped the search. beforeSearch and search run per iteration; search
// returns nothing and does the driver's own re-searches and printing.
template <typename Iteration>
void iterate(int rootCount, int depthBound, Iteration iteration) {
    for (int depth = 1; rootCount > 0 && depth < depthBound && stopRequested == 0; ++depth) {
        bestMoveBackup = bestAtPly[0];
        searchPly = 0;
        iterationDepth = depth;
        iteration(depth);
    }
}

// The move to play: the search's best root move. Should it ever not be a legal
// move here (a list so long that even the first iteration was cut short), the
// first legal move stands in, so that no foreign move is ever played.
Move moveToPlay(const RootMoves& root) {
    // A stopped iteration leaves half-searched results: the last finished one counts.
    if (stopRequested == 1) bestAtPly[0] = bestMoveBackup;
    const Move& best = bestAtPly[0];
    for (int i = 0; i < root.count; ++i) {
        const Move& m = root.list[i];
        if (m.from == best.from && m.to == best.to && m.type == best.type) return m;
    }
    return root.list[0];
}

// Searches with the window around the last score, and again with the full window
// when the result falls outside it.
int aspirationSearch(const Position& pos, int depth, int& low, int& high) {
    int score = rootSearch(pos, low, high, depth);
    if (score >= high) score = rootSearch(pos, -FullWindow, FullWindow, depth);
    if (score <= low) score = rootSearch(pos, -FullWindow, FullWindow, depth);
    low = score - AspirationMargin;
    high = score + AspirationMargin;
    return score;
}

// An analysis runs without a time limit and with a fresh window; returns the
// time budget to restore when it ends.
int64_t prepareAnalysis(Position& pos, RootMoves& root, int32_t firstPoll) {
    const int64_t keptBudget = searchLimits.timeBudget;
    pollCountdown = firstPoll;
    searchLimits.timeBudget = UnlimitedTime;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    prepareSearch(pos, root, false);
    aspirationLow = -FullWindow;
    aspirationHigh = FullWindow;
    return keptBudget;
}

void logGoBlock(const GoParameters& go) {
    logPrintf("{additional infos}\n");
    logPrintf("Timesettings: \n");
    logPrintf("calctime: %d\n", static_cast<int>(searchLimits.timeBudget));
    logPrintf("search_time: %d\n", go.movetime);
    logPrintf("search_time 2 (search-start): %d\n", static_cast<int>(searchLimits.deadline - clockMs()));
    logPrintf("white time: %d\n", go.wtime);
    logPrintf("black time: %d\n", go.btime);
    logPrintf("white inc time: %d\n", go.winc);
    logPrintf("black inc time: %d\n", go.binc);
    logFlush();
}

}  // namespace

int64_t uciTimeBudget(const GoParameters& go, int side) {
    if (go.infinite || go.ponder) return UciUnlimitedTime;
    if (go.movetime != 0) return go.movetime;
    const int64_t time = side == 1 ? go.wtime : go.btime;
    const int64_t inc = side == 1 ? go.winc : go.binc;
    if (inc > 0) return time > 0 ? time / 40 + inc : inc;
    return time / 50;
}

void searchUciGo(Position& pos, const GoParameters& go) {
    searchLimits.infinite = go.infinite;
    searchLimits.timeBudget = uciTimeBudget(go, pos.side);
    ponderHit = 0;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    logGoBlock(go);

    pollCountdown = 256;
    reportCountdown = 16384;
    RootMoves root;
    prepareSearch(pos, root, true);

    if (root.count == 1) {
        if (!searchLimits.infinite) makeMove(pos, root.list[0]);
        printUciBestMove(root.list[0], true);
        return;
    }
    searchStart = clockMs();
    int low = -FullWindow, high = FullWindow;
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        const int score = aspirationSearch(pos, depth, low, high);
        const int64_t elapsed = clockMs() - searchStart;
        lastIterationScore = score;
        if (stopRequested == 0) printUciIteration(depth, score, elapsed);
    });
    if (root.count == 0) {
        // No move to play: the game is over. The GUI still gets an answer.
        printUciGameEnd(pos);
        printUciNoMove();
        return;
    }
    const Move best = moveToPlay(root);
    if (ponderHit == 1) {
        makeMove(pos, best);
        printUciBestMove(best, false);
        ponderHit = 0;
        return;
    }
    if (!searchLimits.infinite) makeMove(pos, best);
    printUciBestMove(best, true);
}

void searchConsoleReply(Position& pos) {
    stopRequested = 0;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    pollCountdown = 16384;
    RootMoves root;
    prepareSearch(pos, root, false);

    if (root.count == 1) {
        makeMove(pos, root.list[0]);
        showBoard(pos);
        return;
    }
    std::printf("\ndepth     nodes   score time best line\n");
    searchStart = clockMs();
    iterate(root.count, searchLimits.depthLimit, [&](int depth) {
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        printConsoleIteration(ConsoleSearch::Reply, depth, score, clockMs() - searchStart);
    });
    if (root.count == 0) {
        printConsoleGameEnd(pos);
        return;
    }
    const Move best = moveToPlay(root);
    makeMove(pos, best);
    std::printf("\nZelk moves: ");
    printMove(best);
    std::printf("\n");
    showBoard(pos);
}

void searchConsoleAnalysis(Position& pos) {
    RootMoves root;
    const int64_t keptBudget = prepareAnalysis(pos, root, 4096);
    std::printf("\ndepth     nodes   score  time best line\n");
    searchStart = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        analysisScore = aspirationSearch(pos, depth, aspirationLow, aspirationHigh);
        if (stopRequested == 0)
            printConsoleIteration(ConsoleSearch::Analysis, depth, analysisScore, clockMs() - searchStart);
    });
    searchLimits.timeBudget = keptBudget;
}

void setXboardClock(int32_t centiseconds) {
    searchLimits.timeBudget = (static_cast<int64_t>(centiseconds) * 10) / 50;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
}

void setXboardMoveTime(int32_t seconds) {
    searchLimits.timeBudget = static_cast<int64_t>(seconds) * 1000;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
}

void searchXboardMove(Position& pos) {
    pollCountdown = 16384;
    RootMoves root;
    prepareSearch(pos, root, false);
    const int64_t start = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        std::printf("%d ", depth);
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        printXboardIterationScore(score, clockMs() - start);
    });
    if (root.count == 0) {
        printXboardGameEnd(pos);
        return;
    }
    const Move best = moveToPlay(root);
    makeMove(pos, best);
    printXboardMove(best);
}

void searchXboardAnalysis(Position& pos) {
    RootMoves root;
    const int64_t keptBudget = prepareAnalysis(pos, root, 16384);
    const int64_t start = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        std::printf("%d ", depth);
        int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        if (score >= aspirationHigh) score = rootSearch(pos, score - 100, FullWindow, depth);
        if (score <= aspirationLow) score = rootSearch(pos, -FullWindow, score + 100, depth);
        aspirationLow = score - 70;
        aspirationHigh = score + 70;
        analysisScore = score;
        printXboardAnalysisScore(score, clockMs() - start, root.count);
    });
    searchLimits.timeBudget = keptBudget;
}
