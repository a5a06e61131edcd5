// Reading a position from FEN text and writing the first four FEN fields of one.
// readFen writes the board, king squares, side, castling counters, en-passant
// square and both clocks; it leaves score and the undo stack alone.
#pragma once

#include "position/position.h"

// The start position, with the command word the reader accepts in front of it.
inline constexpr const char* StartPositionText = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Room writeFen needs, terminating zero included.
constexpr int FenBufferSize = 83;

// Sets the position from the text. Lenient: unknown characters are skipped and
// nothing is ever rejected; a leading "setboard" word is skipped. The set-up then
// makes the text agree with its board: the king fields name the squares where the
// kings stand (0 for a side without one; extra kings of a side are removed), and
// castling rights and an en-passant square the board cannot have are dropped.
void readFen(Position& pos, const char* text);

// Writes placement, side, castling and en-passant fields, each followed by a blank.
void writeFen(const Position& pos, char* buffer);
