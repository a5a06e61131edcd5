// Polyglot opening-book keys: the 64-bit hash a Polyglot book file files each
// position under, from the standard's fixed random numbers. Stateless; reads
// only the position it is given.
#pragma once

#include <cstdint>

#include "position/position.h"

// The position's Polyglot key: pieces, the castling rights a FEN would show, an
// en-passant file only when a pawn of the side to move stands beside the pawn
// that just made its double step, and the side to move.
uint64_t polyglotKey(const Position& pos);

// The coordinate text (e2e4, e7e8q) of a move as a Polyglot book stores it,
// with castling written as the king's move to its castling square rather than
// onto its own rook; the text goes to out, which needs MoveTextSize bytes.
void polyglotMoveText(const Position& pos, uint16_t move, char* out);
