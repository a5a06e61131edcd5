// The one shape of every command loop's table (console, UCI, xboard): rows of a
// command word and its handler, and the lookup. Reads and writes no globals.
#pragma once

#include <span>

#include "position/position.h"

// One command: its word and what it does with the loop's position and the whole
// line it came on. The handler returns false when the loop is to end.
struct CommandRow {
    const char* word;
    bool (*run)(Position& pos, const char* line);
};

// The first row of the table whose word is word, or nullptr: rows are compared
// in their order, whole words only.
const CommandRow* findCommand(std::span<const CommandRow> table, const char* word);
