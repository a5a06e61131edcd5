// Counting the move tree. Each move is played on a copy of the position, board
// only: the walk needs no score and no undo entry.
#include "position/perft.h"

#include "position/makemove.h"
#include "position/movecount.h"
#include "position/movegen.h"

namespace {

// The leaves (or, with Total, every node) of the tree depth plies deep below
// pos; depth is at least 2.
template <bool Total>
uint64_t countBelow(Position& pos, int depth) {
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t count = Total ? static_cast<uint64_t>(n) : 0;
    // The last level is counted in place, without listing the moves.
    if (depth == 2) return count + countMovesAfterEach(pos, list, n);
    for (int i = 0; i < n; ++i) {
        Position child = pos;
        playMoveOnBoard(child, list[i]);
        count += countBelow<Total>(child, depth - 1);
    }
    return count;
}

}  // namespace

uint64_t perftLeaves(Position pos, int depth) {
    return depth <= 1 ? static_cast<uint64_t>(countMoves(pos)) : countBelow<false>(pos, depth);
}

uint64_t perftTotal(Position pos, int depth) {
    return depth <= 1 ? static_cast<uint64_t>(countMoves(pos)) : countBelow<true>(pos, depth);
}
