// The modern search proper: principal-variation search with quiescence, on a
// worker record that one thread owns (its counts, killers, history, move lists
// and lines). Reads the shared table, the modern settings and the shared stop
// request of the time owner; writes only its own worker and the table.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/position.h"
#include "search/modern/modernboard.h"
#include "search/modern/modernsearch.h"

constexpr int32_t ModernMate = 32000;
constexpr int32_t ModernInfinity = 32001;
// Scores beyond this magnitude are mates.
constexpr int32_t ModernMateBound = ModernMate - ModernMaxPly - 1;

// Keys of the game before the root that count for repetitions.
constexpr int GameKeyRoom = 512;

struct RootMove {
    Move move;
    int32_t score;          // of the last finished search of this move, -ModernInfinity before
    int32_t previousScore;  // of the iteration before, for the order of the next
    int32_t seldepth;
    int32_t pvLength;
    Move pv[ModernMaxPly];
};

// What the search of one thread reads and writes. The thread owns it; only the
// node count and the finished depth are read by others, through atomics.
struct ModernWorker {
    int32_t id;
    std::atomic<uint64_t> nodes;
    std::atomic<int32_t> finishedDepth;
    std::atomic<bool>* stop;  // shared by every thread of the search
    int32_t nullReduction;
    int32_t seldepth;
    int32_t pollCountdown;  // the main thread's nodes until its next look at the hooks
    bool (*poll)();         // the main thread's look; null for the others

    // Root moves, sorted best first after each line; pvIndex is the line
    // being searched, and the moves before it are the lines already found.
    RootMove roots[MoveListSize];
    int32_t rootCount;
    int32_t pvIndex;

    // Keys of the game's positions before the root, then of the line from the
    // root to the node being searched.
    uint64_t keys[GameKeyRoom + ModernMaxPly + 2];
    int32_t gameKeyCount;

    Move killers[ModernMaxPly + 2][2];
    int32_t history[PieceCodes][BoardSize];
    Move lists[ModernMaxPly + 2][MoveListSize];
    int32_t pvLength[ModernMaxPly + 2];
    Move pv[ModernMaxPly + 2][ModernMaxPly + 2];
};

// Clears the worker's ordering records and counts for a new search.
void prepareWorker(ModernWorker& worker);

// Searches the root moves from pvIndex on with the window; each searched
// move's score and line go into its root record. Returns the best score;
// leaves the moves in the order searched (the caller sorts).
int32_t searchRoot(ModernWorker& worker, const ModernNode& root, int32_t alpha, int32_t beta, int32_t depth);

// Mate scores in the table are counted from the node that stores them.
int32_t scoreToTable(int32_t score, int32_t ply);
int32_t scoreFromTable(int32_t score, int32_t ply);
