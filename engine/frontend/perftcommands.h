// The console's counting commands: perft, perft2, divide and divide2, and the
// test-suite runner testmovegen, which reads perftsuite.epd, writes log_epd.txt
// and replaces the position. They time the perft walks and print the counts.
#pragma once

#include "position/position.h"

// The console commands; each takes the whole command line.
void perftCommand(const Position& pos, const char* line);
void perft2Command(const Position& pos, const char* line);
void divideCommand(const Position& pos, const char* line);
void divide2Command(const Position& pos, const char* line);
void testMoveGenerator(Position& pos);
