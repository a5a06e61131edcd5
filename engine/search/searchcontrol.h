// Search control: the limits of a search, the hooks through which a running
// search asks its front end whether to stop and reports its progress, and the
// iterative deepening the front ends' drivers share. Owns searchHooks and the
// backup of the best move; the limits are the time owner's.
#pragma once

#include <cstdint>
#include <type_traits>

#include "position/position.h"
#include "position/scoretables.h"
#include "search/search.h"
#include "search/timecontrol.h"

// How a running search talks to the front end that started it. The front end
// fills them in before it starts a search; the start values never stop a
// search and report nothing. The search calls them seldom, every so many
// nodes, so they cost the node loop nothing worth measuring.
struct SearchHooks {
    // Looks at the input; true when the search must stop at once (the clock
    // aside, which the search watches itself through the time owner).
    bool (*stopNow)();
    // Shows how far the search has come, from the search records.
    void (*progress)();
};

extern SearchHooks searchHooks;

constexpr int32_t FullWindow = MateValue;
// How far the aspiration window reaches on each side of the last score.
constexpr int32_t AspirationMargin = 50;

// Hooks that never stop a search and report nothing.
void resetSearchHooks();

// The root's legal moves, ordered as the search would try them.
struct RootMoves {
    MoveList list;
    int count;
};

// Where a search's countdowns start: the calls before its first look at the
// clock and input, and before its first progress report. KeepCountdown goes on
// from where the last search left that countdown.
struct SearchCountdowns {
    int32_t poll;
    int32_t report;
};
constexpr int32_t KeepCountdown = INT32_MIN;

// Before a search: clears the stop request and the node count, starts the
// countdowns, sets up the evaluation and generates the root moves, ordered
// when asked to.
void prepareSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns);

// One search of the root to the given depth, its line in rootLine.
int rootSearch(const Position& pos, int alpha, int beta, int depth);

// Keeps the last finished iteration's best move and sets the records for an
// iteration at depth.
void startIteration(int depth);

// The iterations every driver shares: depth 1 upward while the bound allows and
// nothing stopped the search. iteration runs once per depth, does the driver's
// own searches and re-searches, and reports the finished iteration; one that
// returns a flag ends the iterations with false once its own goal is reached.
template <typename Iteration>
void iterate(int rootCount, int depthBound, Iteration iteration) {
    for (int depth = 1; rootCount > 0 && depth < depthBound && searchState.stopRequested == 0; ++depth) {
        startIteration(depth);
        if constexpr (std::is_same_v<decltype(iteration(depth)), bool>) {
            if (!iteration(depth)) return;
        } else {
            iteration(depth);
        }
    }
}

// The move to play: the search's best root move. Should it ever not be a legal
// move here (a list so long that even the first iteration was cut short), the
// first legal move stands in, so that no foreign move is ever played.
Move moveToPlay(const RootMoves& root);

// Searches with the window around the last score, and again with the full window
// when the result falls outside it; leaves the window around the new score.
int aspirationSearch(const Position& pos, int depth, int& low, int& high);
