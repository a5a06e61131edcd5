// Counting the legal moves of a position without listing them, on square
// sets: perft's last level. Reads the position; changes it only inside probes.
// The perft and reference tests hold the count to the generator's list.
#pragma once

#include <cstdint>

#include "position/position.h"

// The number generateMoves would return, without writing any move.
int countMoves(Position& pos);

// countMoves summed over the positions the listed moves of the side to move
// lead to, as perft's last two levels: the square sets follow each move from
// the position's own instead of being read from every child's board.
uint64_t countMovesAfterEach(Position& pos, const Move* list, int n);
