// The settings file Zelk.cfg, read once at start-up. Owns engineSettings, the
// one record of what the file says apart from the piece values, which go
// straight into materialValue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "position/position.h"

// The fourteen piece-square tables of the file, in the order of their keys: each
// name followed by "Fields" is a key.
constexpr int FieldTableCount = 14;
extern const char* const FieldTableNames[FieldTableCount];

struct EngineSettings {
    int32_t nullMoveDepth;  // reported in the log header only
    int32_t ownBook;        // reported in the log header only
    int32_t bookDepth;      // reported in the log header only
    int32_t hashSize;       // megabytes; reported in the log header only
    bool logging;           // whether the log is written
    std::string logFileName;
    std::string folder;  // where the settings file was found: empty for the
                         // working folder, else with its separator
    // Keys that act only with Classic off; the classic reader never sees them.
    bool classic;          // Classic: the original search and evaluation
    bool ponder;           // Ponder: think on the opponent's time
    std::string bookFile;  // BookFile: the Polyglot book; empty for the usual places
    int32_t threads;       // Threads: the threads of searches and counts; 0 when not given
    int32_t fieldTables[FieldTableCount][BoardSize];
    bool fieldTableGiven[FieldTableCount];  // a whole, valid table was read
    // A sentence for each table the file holds but that could not be taken whole.
    std::vector<std::string> tableProblems;
    // Sentences the start tells where a person reads them (never to a GUI):
    // piece values brought into range, a log name refused.
    std::vector<std::string> startProblems;
};

// The piece values the editor offers; a file's value outside them is brought
// to the nearer end.
constexpr int32_t LeastFilePieceValue = 1;
constexpr int32_t MostFilePieceValue = 1000;

extern EngineSettings engineSettings;

// Start values: null-move depth 2, no book, no hash, no log (named Zelk.log),
// settings from the working folder, Classic on, no tables of the file.
void resetEngineSettings();

// Reads Zelk.cfg from the working folder or, when that has none, from the
// program's folder (Windows) and then the user's settings folder; only a regular file, and at most its first megabyte.
// Keys are matched case-sensitively at the start of a line; lines of no key
// (the section header, the piece-square tables) are skipped. Prints the file
// it loads as a status text without a line break and returns true; when there
// is no file to read, returns false, and the caller tells so where a person
// reads it (a GUI must see no warning at its start).
// The keys only the modern search uses (Classic, Ponder, BookFile and the
// tables) are read from whole lines, however long, in a pass of their own.
bool readSettingsFile();

// Reads the keys of the modern search from the text of a settings file: lines
// of any length, the last line of a key counting. A table is taken only when
// its value is exactly BoardSize whole numbers separated by commas; otherwise
// the built-in table stays and tableProblems says why.
void readModernKeys(const std::string& text);

// The table the modern evaluation uses for table index i: the file's when it
// gave a whole one, else the built-in one (Black's the mirror of White's).
void effectiveFieldTable(int i, int32_t out[BoardSize]);
