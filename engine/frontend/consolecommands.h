// Console commands that play, take back and inspect moves on the console
// position: the typed move and the engine's reply, undo, disp, show, sort, info,
// stack, mat, eval, values, st and sd, and the searches of the reply and of
// analyze. Reads and changes the console position
// and the time owner's budget and depth limit.
#pragma once

#include "position/position.h"

// A word that is no command: played when it names a legal move, else reported.
void playTypedMove(Position& pos, const char* word);
void undoMove(Position& pos);
// The legal moves in the order the search tries them, with their ordering scores.
void showSortedMoves(Position& pos);
void displayBoard(const Position& pos);
void showLegalMoves(Position& pos);
void showPositionInfo(const Position& pos);
void showMoveStack();
void showMaterial(const Position& pos);
void showEvaluation(const Position& pos);
void showPieceValues();
// The console's reply to a typed move: searches, plays and shows its move.
void searchConsoleReply(Position& pos);
// Console analysis until stopped; the position is unchanged.
void searchConsoleAnalysis(Position& pos);
void setSearchTime(const char* line);
void setSearchDepth(const char* line);
