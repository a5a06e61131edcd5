// Counting the move tree: the perft walk, the perft, perft2, divide and divide2
// console commands, and the test-suite runner. Owns runningSum, grandTotal,
// previousTotal, deepCounts and shallowCounts; testmovegen replaces the position.
#pragma once

#include <cstdint>

#include "position/position.h"

extern uint64_t runningSum;
extern uint64_t grandTotal;
extern uint64_t previousTotal;
extern uint64_t deepCounts[MoveListSize];
extern uint64_t shallowCounts[MoveListSize];

// Returns the position's number of legal moves; for depth above 0 it also walks
// every move and adds each child's result to runningSum.
int perftWalk(Position pos, int depth);

// Runs the walk at depth and depth - 1 so that grandTotal - previousTotal is the
// number of leaf nodes at depth + 1. Returns the root's number of legal moves.
int perftTotals(Position pos, int depth);

// The console commands; each takes the whole command line.
void perftCommand(const Position& pos, const char* line);
void perft2Command(const Position& pos, const char* line);
void divideCommand(const Position& pos, const char* line);
void divide2Command(const Position& pos, const char* line);
void testMoveGenerator(Position& pos);
