// Legal move generation in its fixed order, and the square-alignment table of
// which squares share a line.
// Owns alignment; reads the position and changes it only inside probes.
#pragma once

#include "position/position.h"

// alignment[a][b]: the absolute ray step (1, 9, 10, 11) joining two playing squares
// on one line, 0 when they share none or are equal.
extern int32_t alignment[BoardSize][BoardSize];

// Fills the alignment table; called once at start-up.
void buildAlignment();

// Writes the legal moves of the side to move into the list from its first entry
// and returns their number. Sets from, to, captured and type of each move; the
// position is unchanged on return. Writes at most MoveListSize moves.
int generateMoves(Position& pos, Move* list);

// generateMoves for a caller that already knows whether the side to move is in
// check (inCheck's answer), which spares the generator the test.
int generateMovesInCheckState(Position& pos, Move* list, int checked);

// The number generateMoves would return, without writing any move.
int countMoves(Position& pos);
