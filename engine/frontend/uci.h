// The UCI front end: identification, the command loop a GUI drives, position
// set-up and go. Owns the UCI position; writes the UCI records of the log.
#pragma once

#include <cstdint>

#include "position/position.h"

// The budget of UCI infinite and ponder searches, about sixteen days: no limit.
constexpr int64_t UciUnlimitedTime = 1410065407;

// The clock values of a UCI go command, in milliseconds (0 when absent).
struct GoParameters {
    int32_t wtime = 0, btime = 0, winc = 0, binc = 0, movetime = 0;
    bool infinite = false;
    bool ponder = false;
};

// Runs the UCI loop until quit or the end of input.
void runUci();

// Reads the clock values and marks of a go line, as the command carries them.
GoParameters parseGo(const char* line);

// The time a UCI search may use, from the clocks of the side to move.
int64_t uciTimeBudget(const GoParameters& go, int side);

// UCI go: searches, plays the best move on the position and reports it.
void searchUciGo(Position& pos, const GoParameters& go);

// Sets the UCI position from a position line.
void setUpUciPosition(Position& pos, const char* line);
