// Move notation as text: square names, promotion letters, coordinate move text,
// typed-move matching and game results. Prints nothing; stateless apart from
// the one buffer squareName returns.
#pragma once

#include "position/position.h"

enum class GameResult { WhiteMates, BlackMates, Stalemate };

// Room for a square's name and its end mark.
constexpr int SquareTextSize = 3;
// Room for a move in coordinate text (e7e8q) and its end mark.
constexpr int MoveTextSize = 6;

// Writes the parts of a square's name that exist, file letter and rank digit
// (nothing for 0, the absent en-passant square), into out; returns the length.
int writeSquareName(Square s, char* out);
// The square's name in a buffer that the next call overwrites.
const char* squareName(Square s);
// The lower-case promotion letter of a promotion kind, '\0' for other kinds.
char promotionLetter(int32_t kind);
// Writes a move in coordinate text (e2e4, e7e8q) into out; returns out.
const char* moveText(const Move& move, char* out);

// Index of the typed move in the position's legal-move list, or -1; the move
// itself goes to matched when one matches and matched is given. A fifth
// character picks the promotion piece (q, r, b, n in either case).
int matchMove(const char* text, Position pos, Move* matched = nullptr);

// How a position without legal moves ended.
GameResult gameResult(const Position& pos);
