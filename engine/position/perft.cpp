// Counting the move tree.
#include "position/perft.h"

#include "position/makemove.h"
#include "position/movegen.h"

uint64_t perftLeaves(Position pos, int depth) {
    if (depth <= 1) return static_cast<uint64_t>(countMoves(pos));
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) {
        makeMove(pos, list[i]);
        // The last level is counted in place: counting leaves the position as it
        // found it, so the child needs no copy of its own.
        leaves += depth == 2 ? static_cast<uint64_t>(countMoves(pos)) : perftLeaves(pos, depth - 1);
        unmakeMove(pos);
    }
    return leaves;
}

uint64_t perftTotal(Position pos, int depth) {
    if (depth <= 1) return static_cast<uint64_t>(countMoves(pos));
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t total = static_cast<uint64_t>(n);
    for (int i = 0; i < n; ++i) {
        makeMove(pos, list[i]);
        total += depth == 2 ? static_cast<uint64_t>(countMoves(pos)) : perftTotal(pos, depth - 1);
        unmakeMove(pos);
    }
    return total;
}
