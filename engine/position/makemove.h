// Making and taking back moves. Writes the position, the global undo stack
// (undoStack, undoTop) and searchPly; reads materialValue and squareBonus to keep
// the position's score up to date.
#pragma once

#include "position/position.h"

// Makes a move on the position and records it on the undo stack. The move is
// assumed to be legal for this position and the stack to have a free entry.
void makeMove(Position& pos, Move move);

// The score makeMove would leave in the position, and the undo entry it would
// write, without making the move: for the leaves of a search, which need
// nothing else.
int32_t scoreAfterMove(const Position& pos, const Move& move);
void recordUndoEntry(const Position& pos, const Move& move);

// The part of makeMove that the move generator reads: the board, the side to
// move, the king squares, the castling counters and the en-passant square. The
// score, the ply and fifty-move counts and the undo stack are left as they
// were, so there is nothing to take back: a walk that needs only the moves
// plays them on a copy of the position.
void playMoveOnBoard(Position& pos, const Move& move);

// Takes back the move on top of the undo stack, which was made on this position.
void unmakeMove(Position& pos);

// Leaves pos as making and unmaking the move on it would, for a search that
// made the move on a copy or did not need to make it. Unmaking does not bring
// back every counter (the en-passant square, the fifty-move count, the count of
// a king or rook that had moved before), and the moves searched next must see
// the same ones. The undo stack is left alone, but for a castling, which is
// made and unmade on pos.
void leaveAsUnmade(Position& pos, const Move& move);

// For a search that made the move on a copy of pos: takes the move off the
// undo stack and leaves pos as unmaking the move would have.
void takeBackCopiedMove(Position& pos, const Move& move);
