// Opening the engine's own files: the settings file, read only when it is a
// regular file, and the log, held by one running engine at a time. No state.
#pragma once

#include <cstdio>

// Opens path for reading when it is a regular file; anything else (a folder, a
// pipe, a device, a missing file) gives nullptr, and never waits for a writer.
FILE* openRegularFile(const char* path);

// What an attempt to take a log file ended with.
enum class LogClaim { Taken, InUse, Failed };

// Creates or empties path for writing and holds it for this run, unless another
// running program holds it (InUse) or it cannot be a regular file of ours
// (Failed: a pipe, a device, a missing folder, no permission). A file that is
// held is left as it is. out is set only when the file is Taken.
LogClaim claimLogFile(const char* path, FILE*& out);
