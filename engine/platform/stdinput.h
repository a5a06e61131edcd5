// Raw reads from standard input, below the line-input layer.
#pragma once

#include <cstddef>

// Reads up to size bytes from standard input, blocking until some arrive.
// Returns the number read, 0 at the end of input.
long readStandardInput(char* buffer, size_t size);

// Whether standard input is a terminal a person types at, rather than a pipe
// or a file.
bool standardInputIsTerminal();
