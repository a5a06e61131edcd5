// The log file: its open stream and the record writer every unit uses. Owns
// logFile; whether the log is written and its name come from engineSettings.
#pragma once

#include <cstdio>
#include <string>

extern FILE* logFile;

// Writes a formatted record while logging is on and the file is open.
void logPrintf(const char* format, ...);

// Flushes the log while it is open.
void logFlush();

// No file, logging off and the default file name; for start-up and tests.
void resetLog();

// The date text for the log header, made at start-up whether or not logging is
// on. Prints the failure message and returns false when it cannot be made.
bool makeDateText();

// With logging on, creates the log file and writes its header. A relative name
// is taken in the folder the settings came from. A log that another running
// engine holds is left to it: this one then writes the name with -2 before its
// extension (Zelk-2.log), or -3, and so on. When no log can be created, says so
// on standard error and switches logging off: the engine plays on without one.
void openLog();

// The name of the n-th log of engines sharing a name: the name itself for the
// first, the number after a dash before the extension for the others.
std::string numberedLogName(const std::string& name, int n);

// The ten piece values, black ones shown positive, as the values command and
// the log header list them.
void writePieceValues(FILE* out);
