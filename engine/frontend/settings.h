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
};

extern EngineSettings engineSettings;

// Start values: null-move depth 2, no book, no hash, no log (named Zelk.log).
void resetEngineSettings();

// Reads Zelk.cfg from the working directory, printing one status text without a
// line break. Keys are matched case-sensitively at the start of a line; lines of
// no key (the section header, the piece-square tables) are skipped.
void readSettingsFile();
