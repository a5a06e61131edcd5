// The log file and its record writer.
#include "frontend/log.h"

#include <cstdarg>

#include "frontend/settings.h"
#include "platform/datetext.h"
#include "platform/files.h"
#include "platform/userfolder.h"
#include "position/position.h"
#include "search/evaluation.h"

// Keeps the engine's one log stream and writes formatted records to it while
// engineSettings.logging is on. openLog builds the path from the settings, has claimFreeLog pick a
// name, and writes the header; from then on logPrintf and logFlush test both the switch and the
// stream, so callers need no check of their own. makeDateText has to run before openLog, because
// the header prints the text it left in dateText.
FILE* logFile = nullptr;

namespace {
char dateText[DateTextSize];

// Engines sharing one folder each get a log; beyond this many there are none.
constexpr int MostLogs = 99;

// Takes the first log name no other running engine holds; nullptr when a
// name cannot be created at all or every name is held.
FILE* claimFreeLog(const std::string& name) {
    // A claim that is neither taken nor failed moves on to the next number: with Zelk.log and
    // Zelk-2.log held, the third pass tries Zelk-3.log.
    for (int n = 1; n <= MostLogs; ++n) {
        FILE* file = nullptr;
        const LogClaim claim = claimLogFile(numberedLogName(name, n).c_str(), file);
        if (claim == LogClaim::Taken) return file;
        if (claim == LogClaim::Failed) return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string numberedLogName(const std::string& name, int n) {
    if (n <= 1) return name;
    const size_t folderEnd = name.find_last_of("/\\");
    const size_t base = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    // This looks through the whole path, so it can find a dot in a folder name. For "run.1/zelk"
    // dot is 3 and base is 6; the test below then moves dot to the end, and the second log becomes
    // "run.1/zelk-2".
    size_t dot = name.rfind('.');
    // A name that starts with its only dot has no extension.
    if (dot == std::string::npos || dot <= base) dot = name.size();
    return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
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
    // The stream is closed before the pointer is cleared, so a log that is still open is not
    // leaked; with none open only the settings change.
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

namespace {

// Settings files, Zelk.cfg and the named settings beside it, end in .cfg: a
// log of that name would write over the user's values.
bool namesSettingsFile(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == ".cfg";
}

}  // namespace

void openLog() {
    if (!engineSettings.logging) return;
    if (namesSettingsFile(engineSettings.logFileName)) {
        engineSettings.startProblems.push_back("warning: log file " + engineSettings.logFileName +
                                               " would write over settings: the log goes to Zelk.log");
        engineSettings.logFileName = "Zelk.log";
    }
    std::string name = engineSettings.logFileName;
    if (!isAbsoluteFileName(name)) name = engineSettings.folder + name;
    logFile = name.empty() ? nullptr : claimFreeLog(name);
    if (logFile == nullptr) {
        engineSettings.startProblems.push_back("error creating log file " + name + ": playing on without a log");
        engineSettings.logging = false;
        return;
    }
    logPrintf("date: %s", dateText);
    logPrintf("zelk\n");
    logPrintf("zelk chess engine\n");
    logPrintf("version: 0.34X");
    // The file's folder is named when it is not the working one, so that a user
    // whose GUI starts the engine elsewhere sees which settings are in force.
    logPrintf("\nvalues read from file: %sZelk.cfg", engineSettings.folder.c_str());
    logPrintf("\nnullmove set to depth: %d", engineSettings.nullMoveDepth);
    // Only the modern search, with Classic off, uses the table and the book.
    const char* unused = engineSettings.classic ? " [not yet implemented]" : "";
    logPrintf("\nhashsize: %d%s", engineSettings.hashSize, unused);
    logPrintf("\nown book: %d%s", engineSettings.ownBook, unused);
    logPrintf("\nuse book to depth: %d%s", engineSettings.bookDepth, unused);
    logPrintf("\npiece values: ");
    writePieceValues(logFile);
    logFlush();
}
