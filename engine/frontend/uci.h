// The UCI front end: identification, the command loop a GUI drives, position
// set-up and go. Owns the UCI position; writes the UCI records of the log.
#pragma once

#include "frontend/searchdrivers.h"
#include "position/position.h"

// Runs the UCI loop until quit or the end of input.
void runUci();

// Reads the clock values and marks of a go line, as the command carries them.
GoParameters parseGo(const char* line);

// Sets the UCI position from a position line.
void setUpUciPosition(Position& pos, const char* line);
