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

// Mate distance in moves of a mate score as the console shows it (positive: the
// side to move mates).
int mateFigure(int32_t score);
// Mate distance as the protocols count it: the moves of the side to move up to
// the mate, its own or its opponent's; negative when the side to move is mated.
int protocolMateMoves(int32_t score);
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
// xboard's thinking and analysis line after a completed iteration: depth,
// score in centipawns, time in centiseconds, nodes and the line, all on one line.
void printXboardIteration(int depth, int32_t score, int64_t elapsedMs);
// xboard's status line: time in centiseconds, nodes, depth, root moves left and
// in all, and the root move being searched; clears statusRequested.
void printXboardStatus(int64_t elapsedMs);

// Mates in xboard's scores: this value plus the moves to mate, or its negative
// minus them when the side to move is mated, as protocolMateMoves counts them.
constexpr int32_t XboardMateScore = 100000;
// A score as xboard reads it.
int32_t xboardScore(int32_t score);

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
