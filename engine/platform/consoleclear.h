// Clearing the console window.
#pragma once

// Clears the terminal when standard output is one; does nothing on a pipe or
// file, so no control codes ever reach a program reading the output.
void clearConsole();
