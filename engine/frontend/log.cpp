// The log file and its record writer.
#include "frontend/log.h"

#include <cstdarg>

bool logging = false;
std::string logFileName = "Zelk.log";
FILE* logFile = nullptr;

void logPrintf(const char* format, ...) {
    if (!logging || logFile == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
}

void logFlush() {
    if (logging && logFile != nullptr) std::fflush(logFile);
}

void resetLog() {
    if (logFile != nullptr) std::fclose(logFile);
    logFile = nullptr;
    logging = false;
    logFileName = "Zelk.log";
}
