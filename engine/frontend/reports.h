// Everything printed about a search: the progress reports each command loop
// hands the search as its progress hook, each driver's iteration line, best
// moves and game-end lines. Reads the front-end record; clears its
// statusRequested after a status line.
#pragma once

#include <cstdint>

#include "position/position.h"

// The progress reports, one per command loop; each prints while its switch in
// the front-end record is on.
void reportUciProgress();
void reportXboardProgress();
void reportConsoleProgress();

// Mate distance in moves of a mate score (positive: the side to move mates).
int mateFigure(int32_t score);
// True for scores that stand for a mate.
bool isMateScore(int32_t score);
// Moves per millisecond scaled to seconds; 0 when no time has passed.
double nodesPerSecond(uint64_t nodes, int64_t elapsedMs);

// The principal variation, each move followed by a blank.
void printRootLine();

// Iteration lines of the drivers.
void printUciIteration(int depth, int32_t score, int64_t elapsedMs);
enum class ConsoleSearch { Reply, Analysis };
void printConsoleIteration(ConsoleSearch kind, int depth, int32_t score, int64_t elapsedMs);
void printXboardIterationScore(int32_t score, int64_t elapsedMs);
void printXboardAnalysisScore(int32_t score, int64_t elapsedMs, int rootMoves);

// "bestmove" on standard output, and in the log unless toLog is false.
void printUciBestMove(const Move& move, bool toLog);
// "bestmove 0000": the answer when there is no move to play.
void printUciNoMove();
// "move" for xboard.
void printXboardMove(const Move& move);

// Game-end lines for a position without legal moves.
void printUciGameEnd(const Position& pos);
void printXboardGameEnd(const Position& pos);
void printConsoleGameEnd(const Position& pos);
