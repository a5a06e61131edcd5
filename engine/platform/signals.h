// Signals: GUIs of the xboard family interrupt their engines with SIGINT
// unless told otherwise, which must not end this engine; a standard error
// whose reader has gone must not end it either.
#pragma once

// From now on an interrupt signal is ignored (where the platform has one).
void ignoreInterruptSignal();

// Writes text to standard error, once; a standard error whose reader has gone
// loses the text and nothing else: the broken pipe's signal does not end the
// program.
void writeErrorText(const char* text);
