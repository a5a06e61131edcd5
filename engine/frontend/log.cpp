// The log file and its record writer.
#include "frontend/log.h"

#include <cstdarg>

#include "frontend/settings.h"
#include "platform/datetext.h"
#include "position/position.h"
#include "search/evaluation.h"

FILE* logFile = nullptr;

namespace {
char dateText[DateTextSize];
}

void logPrintf(const char* format, ...) {
    if (!engineSettings.logging || logFile == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
}

void logFlush() {
    if (engineSettings.logging && logFile != nullptr) std::fflush(logFile);
}

void resetLog() {
    if (logFile != nullptr) std::fclose(logFile);
    logFile = nullptr;
    engineSettings.logging = false;
    engineSettings.logFileName = "Zelk.log";
}

bool makeDateText() {
    if (makeLocalDateText(dateText)) return true;
    std::printf("ctime_s failed due to an invalid argument.");
    return false;
}

void writePieceValues(FILE* out) {
    std::fprintf(out, "\nwhite pawn: %d", materialValue[WhitePawn]);
    std::fprintf(out, "\nwhite knight: %d", materialValue[WhiteKnight]);
    std::fprintf(out, "\nwhite bishop: %d", materialValue[WhiteBishop]);
    std::fprintf(out, "\nwhite rook: %d", materialValue[WhiteRook]);
    std::fprintf(out, "\nwhite queen: %d", materialValue[WhiteQueen]);
    std::fprintf(out, "\nblack queen: %d", -materialValue[BlackQueen]);
    std::fprintf(out, "\nblack rook: %d", -materialValue[BlackRook]);
    std::fprintf(out, "\nblack bishop: %d", -materialValue[BlackBishop]);
    std::fprintf(out, "\nblack knight: %d", -materialValue[BlackKnight]);
    std::fprintf(out, "\nblack pawn: %d", -materialValue[BlackPawn]);
}

bool openLog() {
    if (!engineSettings.logging) return true;
    logFile = std::fopen(engineSettings.logFileName.c_str(), "w");
    if (logFile == nullptr) {
        std::printf("\nerror creating log file");
        return false;
    }
    logPrintf("date: %s", dateText);
    logPrintf("zelk\n");
    logPrintf("zelk chess engine\n");
    logPrintf("version: 0.34X");
    logPrintf("\nvalues read from file: Zelk.cfg");
    logPrintf("\nnullmove set to depth: %d", engineSettings.nullMoveDepth);
    logPrintf("\nhashsize: %d [not yet implemented]", engineSettings.hashSize);
    logPrintf("\nown book: %d [not yet implemented]", engineSettings.ownBook);
    logPrintf("\nuse book to depth: %d [not yet implemented]", engineSettings.bookDepth);
    logPrintf("\npiece values: ");
    writePieceValues(logFile);
    logFlush();
    return true;
}
