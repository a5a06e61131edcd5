// The UCI front end: identification, the command loop a GUI drives, position
// set-up and go. Owns the UCI position; writes the UCI records of the log.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/timecontrol.h"

// The most root moves a go command's searchmoves names.
constexpr int MostSearchMoves = 256;

// What a UCI go command says: the clock values in milliseconds (0 when
// absent), the search limits (0 when absent) and the marks.
struct GoParameters {
    int32_t wtime = 0, btime = 0, winc = 0, binc = 0, movetime = 0, movestogo = 0;
    int32_t depth = 0;   // iterations up to this depth
    int64_t nodes = 0;   // the search stops at its first look past this many nodes
    int32_t mate = 0;    // the search stops once it proves a mate in this many moves
    bool timed = false;  // a clock value or movetime came
    bool wtimeGiven = false, btimeGiven = false;
    bool infinite = false;
    bool ponder = false;
    int searchMoveCount = 0;  // the root moves the search is kept to, as text
    char searchMoves[MostSearchMoves][8];
};

// Runs the UCI loop until quit or the end of input.
void runUci();

// Reads a go line: its words, separated by any run of blanks or tabs, in any
// order and at any length; unknown words are passed over.
GoParameters parseGo(const char* line);

// What a go line says of the clock of the side to move, for the time owner.
ClockWords uciClockWords(const GoParameters& go, int side);

// The time a classic UCI search may use, from the clocks of the side to move.
int64_t uciTimeBudget(const GoParameters& go, int side);

// UCI go: searches, plays the best move on the position and reports it.
void searchUciGo(Position& pos, const GoParameters& go);

// Sets the UCI position from a position line, read as words separated by any
// run of blanks or tabs, at any length.
void setUpUciPosition(Position& pos, const char* line);
