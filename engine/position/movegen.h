// Legal move generation in its fixed order, and the square-alignment table of
// which squares share a line.
// Owns alignment; reads the position and changes it only inside probes, and
// reads the ordering tables for the lists it scores.
#pragma once

#include "position/position.h"

struct MoveView;

// alignment[a][b]: the absolute ray step (1, 9, 10, 11) joining two playing squares
// on one line, 0 when they share none or are equal.
extern int32_t alignment[BoardSize][BoardSize];

// Fills the alignment table; called once at start-up.
void buildAlignment();

// Writes the legal moves of the side to move into the list from its first entry
// and returns their number. Sets from, to, captured and type of each move; the
// position is unchanged on return. Writes at most MoveListSize moves.
int generateMoves(Position& pos, Move* list);

// generateMoves with each move's plainOrder in its order field, for a caller
// that already knows whether the side to move is in check (inCheck's answer),
// which spares the generator the test. Given the side to move's view, read on
// this board (readMoveView), the generator does not read the sets and pinned
// pieces again.
int generateScoredMoves(Position& pos, const MoveView* view, Move* list, int checked);
