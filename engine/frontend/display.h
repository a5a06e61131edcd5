// What the front ends show of a position and its moves: square names, promotion
// letters and moves on standard output or in the log, the console board diagram
// with its status lines, and the annotated move list. Writes standard output
// and the log.
#pragma once

#include "position/position.h"

// Prints a square's file letter and rank digit, each only where it exists
// (nothing for 0, the absent en-passant square).
void printSquare(Square s);
void logSquare(Square s);
// Prints the two characters of a square's name.
void printSquarePair(Square s);
// Prints the lower-case promotion letter of a promotion kind, then flushes.
void printPromotion(int32_t kind);
void logPromotion(int32_t kind);
// Prints a move in coordinate text (e2e4, e7e8q), then flushes.
void printMove(const Move& move);
void logMove(const Move& move);

// The console diagram with its status lines.
void showBoard(Position pos);
// The diagram alone, to the log.
void logBoard(Position pos);
// The annotated list of legal moves, with check, mate and stalemate marks.
void printMoveList(Position pos, const Move* list, int count);
