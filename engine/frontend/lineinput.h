// Line input for every command loop: whole lines from standard input, cut into
// pieces at each loop's limit. Owns the bytes read but not yet handed out.
#pragma once

#include <cstddef>

// Reads the next line, its line break included, into out: at most maxChars
// characters, the rest of a longer line staying for the next call. out must hold
// maxChars + 1. Returns false at the end of input when nothing was read.
bool readLine(char* out, size_t maxChars);

// Takes the next complete line without blocking: true with the line in out (its
// line break cut off, at most maxChars characters), false when no complete line
// is waiting. Bytes after the line stay for the next reader, so a command that
// arrives together with the line is not lost.
bool pollLine(char* out, size_t maxChars);

// Forgets any input read ahead; for tests.
void resetLineInput();

// Reads a whole number from the line starting at index, as a command argument:
// leading white space skipped, an optional sign, digits up to the first other
// character, at most 15 characters looked at; no number gives 0.
int readNumberAt(const char* line, size_t index);

// The first word of a line: the first run of characters that are not blanks,
// tabs or line breaks, copied into word (which holds maxChars + 1).
void firstWord(const char* line, char* word, size_t maxChars);
