// The settings file Zelk.cfg, read once at start-up. Owns engineSettings, the
// one record of what the file says apart from the piece values, which go
// straight into materialValue.
#pragma once

#include <cstdint>
#include <string>

struct EngineSettings {
    int32_t nullMoveDepth;  // reported in the log header only
    int32_t ownBook;        // reported in the log header only
    int32_t bookDepth;      // reported in the log header only
    int32_t hashSize;       // megabytes; reported in the log header only
    bool logging;           // whether the log is written
    std::string logFileName;
    std::string folder;  // where the settings file was found: empty for the
                         // working folder, else with its separator
};

extern EngineSettings engineSettings;

// Start values: null-move depth 2, no book, no hash, no log (named Zelk.log),
// settings from the working folder.
void resetEngineSettings();

// Reads Zelk.cfg from the working folder or, when that has none, from the
// program's folder (Windows) and then the user's settings folder; only a regular file, and at most its first megabyte.
// Keys are matched case-sensitively at the start of a line; lines of no key
// (the section header, the piece-square tables) are skipped. Prints the file
// it loads as a status text without a line break and returns true; when there
// is no file to read, tells so on standard error, where a person sees it but a
// GUI reading the engine's output does not, and returns false.
bool readSettingsFile();
