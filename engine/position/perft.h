// Counting the move tree, on one thread or several. Stateless: every walk
// returns its count, and the threads share only their counts.
#pragma once

#include <cstdint>

#include "position/position.h"

// The number of leaf nodes of the move tree depth plies deep (depth 1: the
// position's legal moves). depth is at least 1.
uint64_t perftLeaves(Position pos, int depth);

// The number of nodes of the move tree at every depth from 1 to depth together
// (depth 1: the position's legal moves). depth is at least 1.
uint64_t perftTotal(Position pos, int depth);

// The most threads a count shares its work among.
constexpr int MaxPerftThreads = 256;

// perftLeaves (or, with total, perftTotal) of each of the n positions the
// listed moves lead to from pos, depth plies deep below pos (depth at least
// 2), into counts[i] for list[i]. The subtrees are shared out among `threads`
// threads, the caller one of them; below a deep enough tree the children's own
// moves are shared out too, so that threads finish together. The caller asks
// `interrupted` between its subtrees and while it waits for the others; once it
// says yes every thread stops, and the counts are false.
// Returns false when interrupted. Writes no global record.
bool perftChildren(const Position& pos, const Move* list, int n, int depth, bool total, int threads,
                   bool (*interrupted)(), uint64_t* counts);
