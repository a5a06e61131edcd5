// The modern search, the one that plays when Classic is off: iterative
// deepening on one or more threads that share the transposition table, with
// MultiPV lines reported through a hook. Owns the modern settings and the
// worker threads; reads the game's moves on the undo stack for repetitions and
// leaves the classic search's records alone.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/modern/moderneval.h"

constexpr int ModernMaxPly = 128;
constexpr int32_t MaxModernThreads = 64;
constexpr int32_t MaxModernMultiPv = 64;
constexpr int32_t MaxNullMoveReduction = 9;
constexpr int32_t DefaultModernHashMb = 32;

// What the caller asks of one search. The hooks (below) may replace the time
// fields by asking the clock's owner instead.
struct ModernLimits {
    int32_t depth = 0;      // the deepest iteration; 0: no bound
    uint64_t nodes = 0;     // stop after about this many nodes, summed over threads; 0: no bound
    int64_t softMs = -1;    // no new iteration once this many ms have passed since the start; < 0: none
    int64_t hardMs = -1;    // stop at once once this many ms have passed; < 0: none
    bool infinite = false;  // analysis or ponder: return only once stopped, whatever the depth reached
    // The root moves to search (UCI searchmoves); every legal move while 0.
    int32_t rootMoveCount = 0;
    const Move* rootMoves = nullptr;
};

// One finished line of an iteration, for the front end to format.
struct ModernLine {
    int32_t depth;
    int32_t seldepth;
    int32_t multipv;   // 1 for the best line
    int32_t score;     // centipawns from the side to move's point of view, when mate is 0
    int32_t mate;      // moves to mate, negative when the side to move is mated; 0: no mate seen
    uint64_t nodes;    // summed over threads
    int64_t timeMs;    // since the search started
    int32_t hashfull;  // per mille
    int32_t pvLength;
    Move pv[ModernMaxPly];
};

// How the search talks to its caller. Every hook may be null. stopNow and
// keepIterating are called on the caller's thread only, every few thousand
// nodes and after each iteration; report after each finished line.
struct ModernHooks {
    // True when the search must stop now: stop, quit, a lost reader, a deadline.
    bool (*stopNow)() = nullptr;
    // After a finished iteration: false when no further one should start
    // (null: the limits' softMs decides).
    bool (*keepIterating)(int32_t depth) = nullptr;
    // True when the search may end on its own at the depth bound or a forced
    // result (null: unless limits.infinite). A ponder search says false until ponderhit.
    bool (*mayEndAlone)() = nullptr;
    void (*report)(const ModernLine& line) = nullptr;
};

struct ModernResult {
    bool hasBest;  // false only when the position has no legal move
    Move best;
    bool hasPonder;  // the expected reply, when the best line holds one
    Move ponder;
    int32_t score;  // of the best line, centipawns or a mate score (see modernMateMoves)
    int32_t depth;  // the last finished iteration
    uint64_t nodes;
};

// Settings; each takes effect at the next search and returns what it applied.
// The hash: clamped to its range, halved until the memory can be had; returns
// the MB obtained.
int32_t setModernHash(int32_t mb);
int32_t modernHashMb();
void clearModernHash();
int32_t setModernThreads(int32_t threads);
int32_t setModernMultiPv(int32_t lines);
// The null move's depth reduction in plies, 0 for no null move at all.
int32_t setModernNullMove(int32_t plies);
// Settings back to the built-in ones (threads 1, one line, reduction 2, the
// built-in evaluation), the table kept.
void resetModernSettings();

// Searches the position under the limits, reporting each finished line
// through the hooks, until a bound or stopNow ends it; every thread has ended
// when it returns. The game's moves on the undo stack, which led to the
// position, count for repetitions.
ModernResult modernSearch(const Position& pos, const ModernLimits& limits, const ModernHooks& hooks);

// The moves to mate of a search score (negative when mated), 0 when it is no mate.
int32_t modernMateMoves(int32_t score);
