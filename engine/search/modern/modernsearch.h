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

// What the caller asks of one search beyond the time owner's limits, which
// it arms before the search: the deadlines, the node limit, the depth limit,
// pondering and infinite analysis all come from timeControl.
struct ModernLimits {
    int32_t depth = 0;  // the deepest iteration; 0: timeControl's depth limit alone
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

// How the search talks to its caller. Both hooks may be null. stopNow is
// called on the caller's thread only, every few thousand nodes; report after
// each finished line, also on the caller's thread.
struct ModernHooks {
    // The front end's look at its input; true when the search must stop. The
    // time owner's stop request stops it as well, whoever made it.
    bool (*stopNow)() = nullptr;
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
// The null move's depth reduction in plies, 0 for no null move at all; deep
// nodes reduce one ply more for every four plies of depth left.
int32_t setModernNullMove(int32_t plies);
// Settings back to the built-in ones (threads 1, one line, reduction 2, the
// built-in evaluation), the table kept.
void resetModernSettings();

// Searches the position, reporting each finished line through the hooks,
// until the time owner's stop request, its deadlines or a bound ends it. It
// starts no iteration once the soft deadline has passed; while pondering or
// analysing it returns only once stopped, whatever depth it reached. Every
// thread has ended when it returns. The game's moves on the undo stack, which
// led to the position, count for repetitions.
ModernResult modernSearch(const Position& pos, const ModernLimits& limits, const ModernHooks& hooks);

// The moves to mate of a search score (negative when mated), 0 when it is no mate.
int32_t modernMateMoves(int32_t score);
