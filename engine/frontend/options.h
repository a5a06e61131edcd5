// The engine's options: one table lists them for a GUI (UCI option lines, xboard
// option features) and sets them (UCI setoption; xboard option, memory, cores,
// hard and easy). Owns engineOptions; takes its start values from
// engineSettings and writes the piece values into materialValue.
#pragma once

#include <cstdint>
#include <string>

struct EngineOptions {
    bool classic;          // the original search and evaluation; the rest waits for it to be off
    int32_t hashMb;        // the transposition table's size
    int32_t threads;       // search threads
    int32_t multiPv;       // lines reported per iteration
    int32_t nullMove;      // the null-move search's reduction in plies, 0 for none
    bool ponder;           // think on the opponent's time
    bool ownBook;          // play from the Polyglot book
    int32_t bookDepth;     // the plies of a game the book is asked for
    std::string bookFile;  // the Polyglot book; empty for Zelk.bin or the system's book
    // Set whenever a value the modern search holds has changed, and by Clear
    // Hash and a new game; the search driver hands the values over and clears it.
    bool modernChanged;
    bool clearHash;
};

extern EngineOptions engineOptions;

constexpr int32_t MostHashMb = 8192;
constexpr int32_t MostThreads = 64;
constexpr int32_t MostMultiPv = 64;
constexpr int32_t MostBookDepth = 256;
constexpr int32_t MostNullMove = 9;
constexpr int32_t MostPieceValue = 100000;

// The start values, as with no settings file: Classic on, 32 MB, one thread,
// one line, reduction 2, no pondering, no book, book depth 12.
void resetEngineOptions();

// Takes what the settings file said (read into engineSettings) as the options'
// values; a hash size or book depth of 0, the file's own start value, keeps the
// option's start value.
void takeSettingsIntoOptions();

// UCI: the option lines, one per option, defaults as the values stand now.
void printUciOptions();

// UCI setoption: "setoption name NAME [value VALUE]", the name of one or more
// words and compared without regard to case. Unknown names, values out of range
// (clamped) and options that do nothing with Classic on are each told in one
// info string line; an accepted value is taken silently.
void setUciOption(const char* line);

// xboard: the features that make the GUI send memory and cores, and one
// option feature for each other option.
void printXboardOptionFeatures();

// xboard "option NAME=VALUE" or "option NAME" (a button); told as the UCI
// setoption tells, in comment lines the GUI ignores.
void setXboardOption(const char* line);

// xboard "memory N" and "cores N": the hash size and the threads.
void setXboardMemory(const char* line);
void setXboardCores(const char* line);

// xboard "hard" and "easy": pondering on and off.
void setXboardPonder(bool on);

// The problems of the file's tables, told once the tables act: at start-up with
// Classic off, and when Classic is switched off. prefix starts each line.
void tellTableProblems(const char* prefix);
