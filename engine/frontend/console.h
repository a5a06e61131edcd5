// Start-up and the console command loop. Owns the console position, the last
// command line and its first word; runs the start-up stages in their order.
#pragma once

#include "position/position.h"

constexpr int CommandLineChars = 249;  // a line break included
// Runs start-up and the console loop; returns the program's exit code.
int runEngine();

// The console command loop, from the first prompt to quit or the end of input.
int consoleLoop();

// Runs one console line as the loop does; returns false when the program ends.
bool runConsoleLine(const char* line);
