// What the front ends share to play with the modern search: handing the
// options over to it before a search, the book move that may stand in for a
// search, and the lines each protocol prints for a finished line of the
// search. Reads engineOptions, engineSettings' tables and materialValue; clears
// engineOptions' change marks once the search holds the values.
#pragma once

#include <cstdint>
#include <string>

#include "position/position.h"
#include "search/modern/modernsearch.h"

// How a front end tells a user something: UCI as info string, xboard as a
// comment line, the console on its own line.
using TellUser = void (*)(const std::string& text);
void tellUciUser(const std::string& text);
void tellXboardUser(const std::string& text);
void tellConsoleUser(const std::string& text);

// Hands every option that changed since the last search to the modern search:
// the hash size (a size that could not be had is told, with the one used),
// threads, lines, the null-move reduction, the fourteen tables and the piece
// values; clears the table when Clear Hash or a new game asked for it.
void handOverModernSettings(TellUser tell);

// The book's move for the position when the options ask for one (Classic off,
// OwnBook on, within BookDepth plies); a book that cannot be used is told once.
bool modernBookMove(const Position& pos, Move& move, TellUser tell);

// The modern evaluation of the position from the side to move's point of view,
// with the options handed over first.
int32_t modernEvaluation(const Position& pos);

// The lines of a finished search line: UCI's info line; xboard's thinking line
// (depth, score, centiseconds, nodes, moves); the console's table row.
void printUciModernLine(const ModernLine& line);
void printXboardModernLine(const ModernLine& line);
void printConsoleModernLine(const ModernLine& line);

// "bestmove", with "ponder" and the expected reply when the search has one;
// logged as the classic best move is.
void printUciModernBestMove(const ModernResult& result);
