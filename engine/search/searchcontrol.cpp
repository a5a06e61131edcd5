// Search control: limits, hooks, and the iterative deepening the drivers share.
#include "search/searchcontrol.h"

#include "position/movegen.h"
#include "search/evaluation.h"

namespace {

// The best root move of the last finished iteration.
Move bestMoveBackup;

bool neverStop() { return false; }

void reportNothing() {}

}  // namespace

SearchHooks searchHooks = {neverStop, reportNothing};

void resetSearchHooks() { searchHooks = SearchHooks{neverStop, reportNothing}; }

void prepareSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns) {
    // Two stop marks need clearing: this one ends iterate, and the time owner's, if left set,
    // would make checkClock report a stop at its first look.
    searchState.stopRequested = 0;
    clearStop();
    searchState.rootMoveLimit = 0;
    if (countdowns.poll != KeepCountdown) searchState.pollCountdown = countdowns.poll;
    if (countdowns.report != KeepCountdown) searchState.reportCountdown = countdowns.report;
    setupEvaluation(pos);
    searchState.nodeCount = 0;
    root.count = generateMoves(pos, root.list);
    if (ordered) {
        // Scores come first, since sortMoves orders by what scoreMoves writes.
        scoreMoves(root.list, root.count, pos);
        sortMoves(root.list, root.count);
    }
}

int rootSearch(const Position& pos, int alpha, int beta, int depth) {
    return alphaBeta(alpha, beta, pos, depth, searchState.rootLine);
}

void startIteration(int depth) {
    // Must run before the new depth overwrites the entry. At depth 1 it saves whatever an earlier
    // search left, as prepareSearch does not clear it, so moveToPlay checks the move against the
    // root list.
    bestMoveBackup = searchState.bestAtPly[0];
    searchPly = 0;
    searchState.iterationDepth = depth;
}

Move moveToPlay(const RootMoves& root) {
    // A stopped iteration leaves half-searched results: the last finished one counts.
    if (searchState.stopRequested == 1) searchState.bestAtPly[0] = bestMoveBackup;
    const Move& best = searchState.bestAtPly[0];
    for (int i = 0; i < root.count; ++i) {
        const Move& m = root.list[i];
        if (m.from == best.from && m.to == best.to && m.type == best.type) return m;
    }
    return root.list[0];
}

int aspirationSearch(const Position& pos, int depth, int& low, int& high) {
    int score = rootSearch(pos, low, high, depth);
    // A fail-hard score at a bound is only a limit, so the full window finds the real value. With
    // low -20 and high 80, a result of 80 is searched again; if that gives 130, the next window is
    // 80 to 180.
    if (score >= high) score = rootSearch(pos, -FullWindow, FullWindow, depth);
    if (score <= low) score = rootSearch(pos, -FullWindow, FullWindow, depth);
    low = score - AspirationMargin;
    high = score + AspirationMargin;
    return score;
}
