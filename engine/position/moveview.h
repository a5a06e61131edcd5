// The search's partial generators: the side to move's board read once as a
// view, and from it the moves between two squares, the captures of some kinds
// and the squares from which a move may give check. Reads the position;
// changes it only inside probes.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "position/squaresets.h"

// Fills the view of the side to move; false when its king is not on its square.
bool readMoveView(const Position& pos, MoveView& view);

// readMoveView for the child a move leads to, given the view its parent had of
// the mover before it: a plain move's sets follow from the parent's, the rest
// are read from the child's board.
bool readChildView(const Position& child, const MoveView& parent, const Move& move, MoveView& view);

// The squares through which a plain move of the side to move can attack the
// other king, when that king is not attacked now: a plain move that neither
// leaves a square of `leaving` nor reaches one of `reaching` leaves it
// unattacked. `leaving` holds the first occupied square on each line from the
// king and every empty one before it; `reaching` those too, and the squares a
// knight attacks the king from. Both hold every square when the other king is
// not on its square, and until they are read.
struct CheckSquares {
    uint64_t leaving = ~uint64_t{0}, reaching = ~uint64_t{0};
};
CheckSquares readCheckSquares(const Position& pos, const MoveView& view);

// False when the plain move (MoveNormal) cannot attack the other king.
inline bool mayGiveCheck(const CheckSquares& squares, const Move& move) {
    return ((squares.leaving >> squareBit(move.from)) | (squares.reaching >> squareBit(move.to))) & 1;
}

// For a side to move that is not in check, with its view: the legal moves from
// one square to another (four for a promotion, one per piece), in the
// generator's order and with the fields generateMoves sets. Returns their number.
int generateMovesBetween(Position& pos, const MoveView& view, Square from, Square to, Move* list);

// For a side to move that is not in check, with its view: the legal captures of
// the enemy pieces of the given kinds (bit k of the mask for kind k, 1 pawn to
// 5 queen), in no fixed order, a promotion four times. Returns their number;
// the list must hold MoveListSize moves.
int generateCapturesOf(Position& pos, const MoveView& view, uint32_t kinds, Move* list);
