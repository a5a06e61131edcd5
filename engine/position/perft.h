// Counting the move tree. Stateless: every walk returns its count.
#pragma once

#include <cstdint>

#include "position/position.h"

// The number of leaf nodes of the move tree depth plies deep (depth 1: the
// position's legal moves). depth is at least 1.
uint64_t perftLeaves(Position pos, int depth);

// The number of nodes of the move tree at every depth from 1 to depth together
// (depth 1: the position's legal moves). depth is at least 1.
uint64_t perftTotal(Position pos, int depth);
