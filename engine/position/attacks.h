// Attack tests: is a square attacked by one colour, is the side to move in check,
// and the probes that try one candidate move on the board and put it back.
// Reads board and the king squares; the probes change them only for the call.
#pragma once

#include "position/position.h"

// 1 when a black piece attacks the square, else 0. A square outside the inner
// board (no king on the board) is never attacked.
int attackedByBlack(const Position& pos, Square s);
// 1 when a white piece attacks the square, else 0.
int attackedByWhite(const Position& pos, Square s);
// 1 when the side to move's king is attacked.
int inCheck(const Position& pos);

// 1 when the king moving from `from` to `to` would stand attacked.
int probeWhiteKing(Position& pos, Square to, Square from);
int probeBlackKing(Position& pos, Square to, Square from);
// 1 when moving the non-king piece from `from` to `to` would leave its own king
// attacked; a diagonal pawn step onto an empty square is tried as en passant.
int probeWhiteMove(Position& pos, Square to, Square from);
int probeBlackMove(Position& pos, Square to, Square from);

// inCheck after the move just made on the position, for a side to move whose
// king was not attacked before that move: then only the piece that moved, or a
// line through the square it left, can attack it. Castling, en passant and a
// side whose king is not on its square get the full test.
int checkAfterMove(const Position& pos, const Move& move);
