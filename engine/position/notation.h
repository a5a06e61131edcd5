// Move and board notation: square names, coordinate move text, the console board
// diagram, the annotated move list, typed-move matching and game results.
// Stateless apart from the one buffer squareName returns; log variants write the log.
#pragma once

#include "position/position.h"

enum class GameResult { WhiteMates, BlackMates, Stalemate };

// Prints a square's file letter and rank digit, each only where it exists
// (nothing for 0, the absent en-passant square).
void printSquare(Square s);
void logSquare(Square s);
// Prints the two characters of a square's name.
void printSquarePair(Square s);
// The square's name in a buffer that the next call overwrites.
const char* squareName(Square s);
// Prints the lower-case promotion letter of a promotion kind, then flushes.
void printPromotion(int32_t kind);
void logPromotion(int32_t kind);
// Prints a move in coordinate text (e2e4, e7e8q).
void printMove(const Move& move);
void logMove(const Move& move);

// The console diagram with its status lines.
void showBoard(Position pos);
// The diagram alone, to the log.
void logBoard(Position pos);
// The annotated list of legal moves, with check, mate and stalemate marks.
void printMoveList(Position pos, const Move* list, int count);

// Index of the typed move in the position's legal-move list, or -1. A fifth
// character picks the promotion piece (q, r, b, n in either case).
int matchMove(const char* text, Position pos);

// How a position without legal moves ended.
GameResult gameResult(const Position& pos);
