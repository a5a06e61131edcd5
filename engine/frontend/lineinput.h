// Line input for every command loop: whole lines from standard input, cut into
// pieces at each loop's limit. Owns the bytes read but not yet handed out.
#pragma once

#include <cstddef>

// Reads the next line, its line break included, into out: at most maxChars
// characters, the rest of a longer line staying for the next call. out must hold
// maxChars + 1. Returns false at the end of input when nothing was read.
bool readLine(char* out, size_t maxChars);

// Looks at the input without blocking and takes the first complete line waiting
// that wanted accepts: true with the line in out (its line break cut off, at most
// maxChars characters), false when there is none. wanted sees each line without
// its line break. Lines passed over, and everything after the line taken, stay
// in order for the next reader.
bool pollLine(char* out, size_t maxChars, bool (*wanted)(const char* line, size_t length));

// Forgets any input read ahead; for tests.
void resetLineInput();

// Reads a whole number from the line starting at index, as a command argument:
// leading white space skipped, an optional sign, digits up to the first other
// character, at most 15 characters looked at; no number gives 0.
int readNumberAt(const char* line, size_t index);

// The first word of a line: the first run of characters that are not blanks,
// tabs or line breaks, copied into word (which holds maxChars + 1).
void firstWord(const char* line, char* word, size_t maxChars);
